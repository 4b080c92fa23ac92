#include "host/loader/script_runner.hpp"

#include <stdexcept>

#include "host/loader/dialog_steps.hpp"
#include "toolkit/ui/message_service.hpp"

namespace orlenta::sheet::desktop {
namespace {

constexpr int pollMilliseconds = 10;

// The standard dialogs a person answers (message boxes, file and print dialogs...): steps are
// never run on them; attended, the run waits for the answer.
bool isStandardDialog(const QWidget* widget) {
  for (const char* kind : {"QMessageBox", "QFileDialog", "QColorDialog", "QFontDialog", "QInputDialog",
                           "QAbstractPrintDialog", "QPageSetupDialog", "QProgressDialog"}) {
    if (widget->inherits(kind)) return true;
  }
  return false;
}

bool isDialogStep(const ScriptStep& step) {
  using Kind = ScriptStep::Kind;
  return step.kind == Kind::set || step.kind == Kind::press || step.kind == Kind::popup;
}

std::string optionOf(const ScriptStep& step) {
  using Kind = ScriptStep::Kind;
  switch (step.kind) {
    case Kind::set:
      return "--set " + step.argument;
    case Kind::press:
      return "--press " + step.argument;
    default:
      return "--popup " + step.argument;
  }
}

}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, bool quit, Actions actions)
    : steps_(std::move(steps)), quit_(quit), actions_(std::move(actions)) {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
}

void ScriptRunner::start() { timer_.start(0); }

void ScriptRunner::tick() {
  if (finished_) return;
  QWidget* onTop = dialogOnTop();
  // The step running below is busy in a loop of its own (a search, a progress), or the dialog
  // on top works in the background (its property "busy"): wait for it.
  const bool dialogBusy =
      onTop != nullptr && (onTop->property("busy").toBool() || (!quit_ && isStandardDialog(onTop)));
  if ((!running_.empty() && running_.back() == onTop) || dialogBusy) {
    timer_.start(pollMilliseconds);
    return;
  }
  if (next_ < steps_.size() && !(failed_ && quit_)) {
    const ScriptStep step = steps_[next_++];
    running_.emplace_back(onTop);
    // Due inside the loop of a dialog this step opens, or once it is over.
    timer_.start(pollMilliseconds);
    const bool done = runStep(step);
    running_.pop_back();
    if (!done) failed_ = true;
    if (actions_.afterStep) actions_.afterStep();
    timer_.start(0);
    return;
  }
  if (quit_ && onTop != nullptr) {
    if (onTop != cancelled_) {
      cancelled_ = onTop;
      cancelTries_ = 0;
    }
    // A dialog that stays after Cancel (its handler refused) is hidden, which ends its loop.
    if (++cancelTries_ <= 2) {
      cancelDialog(*onTop);
    } else {
      onTop->hide();
    }
    timer_.start(0);
    return;
  }
  if (quit_ && !running_.empty()) {
    timer_.start(pollMilliseconds);
    return;
  }
  finished_ = true;
  if (actions_.finished) actions_.finished(failed_);
}

bool ScriptRunner::runStep(const ScriptStep& step) {
  if (!isDialogStep(step)) return actions_.run(step);
  const int errorsBefore = actions_.errorCount ? actions_.errorCount() : 0;
  if (!runDialogStep(step)) return false;
  return !actions_.errorCount || actions_.errorCount() == errorsBefore;
}

bool ScriptRunner::runDialogStep(const ScriptStep& step) {
  using Kind = ScriptStep::Kind;
  QWidget* dialog = dialogOnTop();
  if (dialog == nullptr) {
    ui::showError("Orlenta", optionOf(step) + ": no dialog is open (a --menu step opens one).");
    return false;
  }
  try {
    switch (step.kind) {
      case Kind::set:
        setInDialog(*dialog, step.argument);
        break;
      case Kind::press:
        pressInDialog(*dialog, step.argument);
        break;
      default:
        pickPopupItem(*dialog, step.argument);
        break;
    }
  } catch (const std::exception& e) {
    ui::showError("Orlenta", optionOf(step) + ": " + e.what());
    return false;
  }
  return true;
}

}  // namespace orlenta::sheet::desktop
