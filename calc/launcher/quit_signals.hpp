// Ending orlenta-calc by a signal (SIGTERM, SIGINT, SIGHUP) the way its Quit does, so that Start
// is taken out of Calc again: the signal only wakes the Qt event loop, which runs the callback.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace orlenta::calc::launcher {

class QuitOnSignals final : public QObject {
  Q_OBJECT

 public:
  // One instance at a time; the earlier handlers come back when it goes.
  explicit QuitOnSignals(std::function<void()> onSignal);
  ~QuitOnSignals() override;
  QuitOnSignals(const QuitOnSignals&) = delete;
  QuitOnSignals& operator=(const QuitOnSignals&) = delete;

 private:
  std::function<void()> onSignal_;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool installed_ = false;
};

}  // namespace orlenta::calc::launcher
