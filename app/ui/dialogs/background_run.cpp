#include "app/ui/dialogs/background_run.hpp"

#include <QAbstractButton>
#include <QEventLoop>
#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <thread>
#include <utility>

namespace orlenta::app::ui {

namespace {

// Disables the dialog's inputs but one for its lifetime, then gives each its own enabled flag back.
class InputsDisabled {
 public:
  InputsDisabled(QWidget& dialog, QWidget& keep) {
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
      const bool input = qobject_cast<QAbstractButton*>(w) != nullptr || qobject_cast<QLineEdit*>(w) != nullptr;
      if (!input || w == &keep) continue;
      saved_.emplace_back(w, !w->testAttribute(Qt::WA_ForceDisabled));
      w->setEnabled(false);
    }
    keep.setEnabled(true);
    keep.show();
  }
  InputsDisabled(const InputsDisabled&) = delete;
  InputsDisabled& operator=(const InputsDisabled&) = delete;
  ~InputsDisabled() {
    for (auto& [w, enabled] : saved_)
      if (w) w->setEnabled(enabled);
  }

 private:
  std::vector<std::pair<QPointer<QWidget>, bool>> saved_;
};

}  // namespace

BackgroundRun::BackgroundRun(QWidget& dialog, QAbstractButton& cancelButton)
    : dialog_(dialog), cancelButton_(cancelButton) {}

void BackgroundRun::run(const std::function<void()>& work, const std::function<void()>& tick) {
  if (running_) return;
  cancel_.store(false);
  running_ = true;
  std::exception_ptr error;
  std::atomic<bool> finished{false};
  {
    InputsDisabled disabled(dialog_, cancelButton_);
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(tickInterval);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
      try {
        if (tick) tick();
      } catch (...) {
        // a progress display that fails shows nothing more; the work goes on
      }
      if (finished.load()) loop.quit();
    });
    std::thread worker([&] {
      try {
        work();
      } catch (...) {
        error = std::current_exception();
      }
      finished.store(true);
    });
    timer.start();
    // Only paint events and the Cancel button can act while this loop runs.
    loop.exec(QEventLoop::ExcludeSocketNotifiers);
    if (!finished.load()) cancel_.store(true);  // the application is quitting: stop as soon as can be
    worker.join();
    timer.stop();
  }
  running_ = false;
  cancelButton_.hide();
  if (tick) tick();
  if (error) std::rethrow_exception(error);
}

}  // namespace orlenta::app::ui
