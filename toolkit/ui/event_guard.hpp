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
// takes no arguments ignores the signal's (QAction::triggered's checked flag).
template <typename Handler>
auto guardedSlot(Handler handler) {
  return [handler = std::move(handler)](auto&&... args) mutable noexcept {
    guarded([&] {
      if constexpr (std::is_invocable_v<Handler&, decltype(args)...>) {
        handler(std::forward<decltype(args)>(args)...);
      } else {
        handler();
      }
    });
  };
}

}  // namespace orlenta::ui
