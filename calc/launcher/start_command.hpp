// Start inside Calc for this session: an "Orlenta" menu holding "Start" on the document window's
// menu bar, not saved in the user's profile. Its command is "service:NAME", which the office's
// own service handler answers by asking its service manager for NAME; this program has put a
// factory under that name there for the session. Nothing in the office's menus calls this
// program until the item is chosen, and should this program be gone, the office's handler takes
// the failure: the item does nothing, Calc carries on.
#pragma once

#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace orlenta::calc::launcher {

// Where a chosen Start goes: posted to the Qt event loop of this program, never run on the
// office's calling thread.
struct StartTarget {
  std::mutex mutex;
  std::function<void()> onStart;  // empty once the command is removed
};

class StartCommand {
 public:
  // onStart runs on the Qt main thread, after the office's call has returned. Throws
  // host::HostError when the office refuses the factory.
  StartCommand(const com::sun::star::uno::Reference<com::sun::star::uno::XComponentContext>& context,
               const com::sun::star::uno::Reference<com::sun::star::frame::XFrame>& frame,
               std::function<void()> onStart);
  // Removes the menu and the factory; the office may already be gone.
  ~StartCommand();
  StartCommand(const StartCommand&) = delete;
  StartCommand& operator=(const StartCommand&) = delete;

  // The menu item's command: "service:" and this session's own name.
  [[nodiscard]] const std::string& commandUrl() const { return commandUrl_; }
  // Whether the menu could be added (an office without a menu bar, headless, has none).
  [[nodiscard]] bool menuShown() const { return menuShown_; }

 private:
  com::sun::star::uno::Reference<com::sun::star::uno::XComponentContext> context_;
  com::sun::star::uno::Reference<com::sun::star::frame::XFrame> frame_;
  std::shared_ptr<StartTarget> target_;
  com::sun::star::uno::Reference<com::sun::star::uno::XInterface> factory_;
  std::string commandUrl_;
  bool menuShown_ = false;
};

// Takes a session's Start (by its command) out of a window's Orlenta menu, and the menu off the
// menu bar once no session's Start is left in it; never throws.
void removeStartMenu(const com::sun::star::uno::Reference<com::sun::star::frame::XFrame>& frame,
                     const std::string& startUrl) noexcept;
// Whether the window's Orlenta menu holds that session's Start; never throws.
[[nodiscard]] bool startMenuHolds(const com::sun::star::uno::Reference<com::sun::star::frame::XFrame>& frame,
                                  const std::string& startUrl) noexcept;

}  // namespace orlenta::calc::launcher
