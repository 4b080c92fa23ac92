#include "sheet-program/sheet_program.hpp"

#include <QApplication>
#include <QTimer>

#include "host/loader/addin.hpp"
#include "sheet-program/host_session.hpp"
#include "sheet-program/main_window.hpp"
#include "host/loader/script_runner.hpp"
#include "toolkit/ui/message_service.hpp"

namespace orlenta::sheet::desktop {
namespace {

bool runStep(MainWindow& window, Addin& addin, const ScriptStep& step) {
  using Kind = ScriptStep::Kind;
  bool done = false;
  switch (step.kind) {
    case Kind::select:
      done = window.selectByText(step.argument);
      break;
    case Kind::start:
      done = window.runStart();
      break;
    case Kind::menu:
      done = addin.runMenu(step.argument);
      break;
    case Kind::save:
      done = window.saveTo(step.argument);
      break;
    case Kind::grab:
      done = addin.grab(std::filesystem::absolute(step.argument).string());
      if (!done && addin.loaded())
        ui::showError("Orlenta", "The chart window was not written to " + step.argument + ".");
      break;
    default:  // the dialog steps are the runner's
      break;
  }
  return done;
}

}  // namespace

int runSheetProgram(const ScriptOptions& options, const std::filesystem::path& addinPath) {
  std::shared_ptr<ui::MessageService> unattended;
  if (options.quit) unattended = std::make_shared<ui::StderrMessageService>();
  const std::unique_ptr<ui::ScopedMessageService> messages =
      unattended ? std::make_unique<ui::ScopedMessageService>(unattended) : nullptr;

  HostSession session;
  Addin addin;
  MainWindow window(session, addin, options.quit);
  session.application().setStartMacro([&window] { window.runStart(); });

  const bool opened = !options.file || window.openFile(QString::fromStdString(*options.file), false);
  window.show();
  // The add-in finds the Application registered, and the window there to own its windows.
  if (!addin.load(addinPath, options.quit) && addin.failed()) {
    ui::showWarning("Orlenta", "The add-in was not loaded: " + addin.problem() + ".");
  }
  ScriptRunner::Actions actions;
  actions.run = [&window, &addin](const ScriptStep& step) { return runStep(window, addin, step); };
  actions.errorCount = [&addin] { return addin.errorCount(); };
  actions.afterStep = [&window] { window.refreshFromWorkbook(); };
  actions.finished = [&window, quit = options.quit](bool) {
    if (quit) QTimer::singleShot(0, &window, [&window] { window.quitWithoutAsking(); });
  };
  // Under quit a workbook that did not open ends the run before its steps.
  ScriptRunner runner(opened || !options.quit ? options.steps : std::vector<ScriptStep>{}, options.quit,
                      std::move(actions));
  runner.start();
  const int loopStatus = QApplication::exec();
  addin.unload();
  session.application().setStartMacro(nullptr);
  if (!options.quit) return loopStatus;
  return opened && !runner.failed() ? 0 : 1;
}

}  // namespace orlenta::sheet::desktop
