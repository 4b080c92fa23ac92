// Start inside Calc for this session: a dispatch interceptor on the document's frame that takes
// the command "vnd.orlenta:Start" (it reaches this program over the office's pipe) and an
// "Orlenta" menu holding "Start" on the frame's menu bar, not saved in the user's profile.
#pragma once

#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <functional>
#include <memory>
#include <mutex>
#include <rtl/ref.hxx>

namespace orlenta::calc::launcher {

inline constexpr const char* startCommandUrl = "vnd.orlenta:Start";

// Where a dispatched Start goes: posted to the Qt event loop of this program, never run on the
// office's calling thread.
struct StartTarget {
  std::mutex mutex;
  std::function<void()> onStart;  // empty once the command is removed
};

class StartCommand {
 public:
  // onStart runs on the Qt main thread, after the office's call has returned.
  StartCommand(com::sun::star::uno::Reference<com::sun::star::uno::XComponentContext> context,
               com::sun::star::uno::Reference<com::sun::star::frame::XFrame> frame, std::function<void()> onStart);
  // Removes the interceptor and the menu; the office may already be gone.
  ~StartCommand();
  StartCommand(const StartCommand&) = delete;
  StartCommand& operator=(const StartCommand&) = delete;

  // Whether the menu could be added (an office without a menu bar, headless, has none).
  [[nodiscard]] bool menuShown() const { return menuShown_; }

 private:
  com::sun::star::uno::Reference<com::sun::star::frame::XFrame> frame_;
  std::shared_ptr<StartTarget> target_;
  com::sun::star::uno::Reference<com::sun::star::uno::XInterface> interceptor_;
  bool menuShown_ = false;
};

}  // namespace orlenta::calc::launcher
