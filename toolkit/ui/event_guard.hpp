// The default error report: every event handler runs inside guarded(), which shows the
// message of an error that escapes it in an error box, so nothing reaches the event loop, the
// host or an exported entry point.
#pragma once

#include <exception>
#include <string>
#include <type_traits>
#include <utility>

namespace orlenta::ui {

// Shows the error's message through the message service; never throws.
void reportError(const std::string& message) noexcept;
// The message of the exception being handled ("An unknown error occurred." for non-standard ones).
[[nodiscard]] std::string currentErrorMessage() noexcept;

// Runs the handler; returns false when it failed (the error has then been shown).
template <typename Handler>
bool guarded(Handler&& handler) noexcept {
  try {
    std::forward<Handler>(handler)();
    return true;
  } catch (...) {
    reportError(currentErrorMessage());
    return false;
  }
}

// Wraps a handler for connecting to a signal: guarded(handler) on every call. A handler that
// takes no arguments ignores the signal's (QAction::triggered's checked flag). The two call
// operators are constrained, so a signal's argument count is detected without instantiating
// a body that does not apply.
template <typename Handler>
class GuardedSlot {
 public:
  explicit GuardedSlot(Handler handler) : handler_(std::move(handler)) {}

  template <typename... Args>
  requires std::is_invocable_v<Handler&, Args...>
  void operator()(Args&&... args) noexcept {
    guarded([&] { handler_(std::forward<Args>(args)...); });
  }

  template <typename... Args>
  requires(sizeof...(Args) > 0 && !std::is_invocable_v<Handler&, Args...> && std::is_invocable_v<Handler&>) void
  operator()(Args&&... /*ignored*/) noexcept {
    guarded([&] { handler_(); });
  }

 private:
  Handler handler_;
};

template <typename Handler>
GuardedSlot<Handler> guardedSlot(Handler handler) {
  return GuardedSlot<Handler>(std::move(handler));
}

}  // namespace orlenta::ui
