#include "sheet-program/sheet_program.hpp"

#include <QApplication>
#include <QTimer>

#include "host/loader/addin.hpp"
#include "sheet-program/host_session.hpp"
#include "sheet-program/main_window.hpp"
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
  }
  window.refreshFromWorkbook();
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

  bool failed = false;
  if (options.file) failed = !window.openFile(QString::fromStdString(*options.file), false);
  window.show();
  // The add-in finds the Application registered, and the window there to own its windows.
  if (!addin.load(addinPath, options.quit) && addin.failed()) {
    ui::showWarning("Orlenta", "The add-in was not loaded: " + addin.problem() + ".");
  }
  for (const ScriptStep& step : options.steps) {
    if (failed && options.quit) break;
    QApplication::processEvents();
    if (!runStep(window, addin, step)) failed = true;
  }
  int status = failed ? 1 : 0;
  if (options.quit) {
    QTimer::singleShot(0, &window, [&window] { window.quitWithoutAsking(); });
  }
  const int loopStatus = QApplication::exec();
  addin.unload();
  session.application().setStartMacro(nullptr);
  if (!options.quit) status = loopStatus;
  return status;
}

}  // namespace orlenta::sheet::desktop
