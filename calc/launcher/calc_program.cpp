#include "calc/launcher/calc_program.hpp"

#include <QApplication>
#include <QTimer>
#include <memory>
#include <stdexcept>

#include "calc/launcher/launcher_window.hpp"
#include "calc/launcher/menu_watcher.hpp"
#include "calc/launcher/quit_signals.hpp"
#include "calc/launcher/start_command.hpp"
#include "host/loader/addin.hpp"
#include "host/loader/script_runner.hpp"
#include "toolkit/ui/message_service.hpp"

namespace orlenta::calc::launcher {
namespace {

constexpr const char* title = "Orlenta";

bool runStep(CalcSession& session, LauncherWindow& window, sheet::desktop::Addin& addin,
             const sheet::desktop::ScriptStep& step) {
  using Kind = sheet::desktop::ScriptStep::Kind;
  try {
    switch (step.kind) {
      case Kind::select:
        session.select(step.argument);
        return true;
      case Kind::start:
        return window.runStart();
      case Kind::menu:
        return addin.runMenu(step.argument);
      case Kind::save:
        session.saveCopy(step.argument);
        return true;
      case Kind::grab: {
        const bool done = addin.grab(std::filesystem::absolute(step.argument).string());
        if (!done && addin.loaded()) ui::showError(title, "The chart window was not written to " + step.argument + ".");
        return done;
      }
      default:  // the dialog steps are the runner's
        return false;
    }
  } catch (const std::exception& e) {
    ui::showWarning(title, e.what());
  }
  return false;
}

}  // namespace

CalcProgramOptions parseCalcOptions(const std::vector<std::string>& arguments) {
  CalcProgramOptions options;
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--") {
      rest.insert(rest.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
      break;
    }
    if (arguments[i] == "--pipe") {
      if (i + 1 >= arguments.size()) throw std::invalid_argument("--pipe needs the name of the office's pipe");
      options.pipeName = arguments[++i];
      if (options.pipeName.empty() || options.pipeName.find_first_of(";,/ ") != std::string::npos) {
        throw std::invalid_argument("--pipe: \"" + options.pipeName + "\" is not a pipe name");
      }
      if (!pipeNameFits(options.pipeName)) {
        throw std::invalid_argument("--pipe: \"" + options.pipeName + "\" is too long for a socket path (" +
                                    pipeSocketPath(options.pipeName).string() + "): choose a shorter name");
      }
      continue;
    }
    rest.push_back(arguments[i]);
  }
  options.script = sheet::desktop::parseScriptOptions(rest);
  return options;
}

std::string calcUsage() {
  return "usage: orlenta-calc [FILE] [--select RANGE] [--start] [--menu \"Action/On Sheet\"]...\n"
         "                    [--save OUT.ods|OUT.xlsx] [--grab OUT.png] [--quit] [--pipe NAME]\n"
         "Attaches to your running LibreOffice Calc (or starts it), opens FILE there if given, and\n"
         "offers Orlenta's Start in its own window and in Calc's menu Orlenta. Steps run in order:\n"
         "  --select RANGE  select a range such as A2:B145 or Sheet1!A2:B145 in Calc\n"
         "  --start         run the macro Start (charts the selection in Orlenta)\n"
         "  --menu PATH     run an item of the chart window by its captions or hint; repeatable\n" +
         sheet::desktop::dialogStepsUsage() +
         "  --save OUT      save a copy of the document (.ods, .xlsx, .xls or .csv)\n"
         "  --grab OUT.png  write the chart window as an image\n"
         "  --quit          quit after the steps; messages go to stderr, answered with their\n"
         "                  default button; dialogs still open are closed with Cancel;\n"
         "                  exit status 0 on success, 1 when a step failed\n"
         "  --pipe NAME     the office's pipe (default orlenta-calc-<uid>, for this user only)\n";
}

int runCalcProgram(const CalcProgramOptions& options, const std::filesystem::path& addinPath) {
  std::shared_ptr<ui::MessageService> unattended;
  if (options.script.quit) unattended = std::make_shared<ui::StderrMessageService>("orlenta-calc");
  const std::unique_ptr<ui::ScopedMessageService> messages =
      unattended ? std::make_unique<ui::ScopedMessageService>(unattended) : nullptr;

  std::unique_ptr<CalcSession> session;
  try {
    SessionOptions reach;
    reach.pipeName = options.pipeName;
    reach.file = options.script.file;
    session = std::make_unique<CalcSession>(reach);
    // A scripted run leaves the office as it found it; so does one on a document without a window.
    session->setCloseAtEnd(options.script.quit || !session->shown());
  } catch (const std::exception& e) {
    ui::showError(title, std::string("Orlenta cannot work with LibreOffice Calc: ") + e.what());
    return 1;
  }
  // Queued writes and the screen lock are settled when the event loop is next idle, as at the
  // end of a macro.
  CalcApplication& application = session->application();
  application.setSettleRequest(
      [&application] { QTimer::singleShot(0, qApp, [&application] { application.settle(); }); });

  sheet::desktop::Addin addin;
  LauncherWindow window(addin, session->title(), session->shown());
  window.setOfficeCheck([&session] { return session->connection().alive(); });
  application.setStartMacro([&window] { window.runStart(); });
  std::unique_ptr<StartCommand> inCalc;
  try {
    inCalc = std::make_unique<StartCommand>(session->connection().context(), session->frame(),
                                            [&window] { window.runStart(); });
    window.setStartInCalcMenu(inCalc->menuShown());
  } catch (const std::exception& e) {
    ui::showWarning(title, std::string("Start could not be added to Calc: ") + e.what());
  }
  // Also without a menu (a headless office): the watcher releases a lock a killed session left.
  std::unique_ptr<MenuWatcher> watcher;
  if (!options.watcherProgram.empty()) {
    watcher = std::make_unique<MenuWatcher>(options.watcherProgram, options.pipeName,
                                            inCalc && inCalc->menuShown() ? inCalc->commandUrl() : std::string(),
                                            session->documentKey());
    // The watcher releases the lock of the document the session last locked, also when the bridge
    // has followed the user to another one.
    application.setLockObserver(
        [&watcher, pipeName = options.pipeName](
            const com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheetDocument>& document, bool locked) {
          if (locked) {
            try {
              watcher->noteDocument(documentKey(document, pipeName));
            } catch (const std::exception&) {
              // The office does not answer: the lock that follows fails as well.
            }
          }
          watcher->noteLocked(locked);
        });
  }
  // Ended by a signal: out of every window and dialog, then the same leave-taking as Quit, its
  // questions answered with their default buttons.
  const QuitOnSignals quitOnSignals([] {
    ui::installMessageService(std::make_shared<ui::StderrMessageService>("orlenta-calc"));
    QApplication::exit(0);
  });
  window.show();
  if (!addin.load(addinPath, options.script.quit) && addin.failed()) {
    ui::showWarning(title, "The add-in was not loaded: " + addin.problem() + ".");
  }

  sheet::desktop::ScriptRunner::Actions actions;
  actions.run = [&session, &window, &addin](const sheet::desktop::ScriptStep& step) {
    return runStep(*session, window, addin, step);
  };
  actions.errorCount = [&addin] { return addin.errorCount(); };
  actions.afterStep = [&application] { application.settle(); };
  actions.finished = [&window, quit = options.script.quit](bool) {
    if (quit) QTimer::singleShot(0, &window, [&window] { window.quitWhenFree(); });
  };
  sheet::desktop::ScriptRunner runner(options.script.steps, options.script.quit, std::move(actions));
  runner.start();
  const int loopStatus = QApplication::exec();
  addin.unload();
  application.setStartMacro(nullptr);
  application.setSettleRequest(nullptr);
  inCalc.reset();
  application.settle();
  application.setLockObserver(nullptr);
  watcher.reset();
  if (!options.script.quit) return loopStatus;
  return runner.failed() ? 1 : 0;
}

}  // namespace orlenta::calc::launcher
