// One long computation (a parameter search, a walk-forward) run on a worker thread while its
// dialog stays painted and only its Cancel button is live.
//
// run() disables every button, box and edit of the dialog but the Cancel button, starts the work on
// a thread of its own and waits in a local event loop: paint events and the Cancel button (and
// whatever the dialog routes to requestCancel, such as Escape) are all that can happen, so no
// handler of the dialog is re-entered. tick() is called on the user-interface thread every
// tickInterval while the work runs, and once after it. The inputs get their enabled states back
// when the work has ended; the work's exception, if any, is rethrown.
#pragma once

#include <QPointer>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "numeric/message_sink.hpp"

class QAbstractButton;
class QWidget;

namespace orlenta::app::ui {

class BackgroundRun {
 public:
  static constexpr std::chrono::milliseconds tickInterval{20};

  BackgroundRun(QWidget& dialog, QAbstractButton& cancelButton);
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  void run(const std::function<void()>& work, const std::function<void()>& tick);

  [[nodiscard]] bool running() const { return running_; }
  void requestCancel() { cancel_.store(true); }
  // The flag the work polls; reset by each run.
  [[nodiscard]] const std::atomic<bool>* cancelFlag() const { return &cancel_; }

 private:
  QWidget& dialog_;
  QAbstractButton& cancelButton_;
  std::atomic<bool> cancel_{false};
  bool running_ = false;
};

// The latest of some values handed over from a worker thread.
template <class T>
class Latest {
 public:
  void set(const T& value) {
    std::lock_guard lock(mutex_);
    value_ = value;
  }
  std::optional<T> get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }

 private:
  mutable std::mutex mutex_;
  std::optional<T> value_;
};

// Keeps the messages a worker thread gives, to show them on the user-interface thread afterwards.
class HeldMessages final : public MessageSink {
 public:
  void showMessage(std::string_view text) override {
    std::lock_guard lock(mutex_);
    messages_.emplace_back(text);
  }
  // Passes the messages kept on, in order.
  void replayTo(MessageSink& sink) {
    std::vector<std::string> messages;
    {
      std::lock_guard lock(mutex_);
      messages.swap(messages_);
    }
    for (const auto& m : messages) sink.showMessage(m);
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> messages_;
};

}  // namespace orlenta::app::ui
