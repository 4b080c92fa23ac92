// Calc after an unclean end of orlenta-calc (a crash, SIGKILL): a small child process waits on a
// lifeline from the launcher and, should it break without the launcher's word that all is
// cleaned, takes the session's Start out of Calc's windows (a click on it would reach a program
// that is gone) and releases the document's controllers the session had locked (Calc's view
// would stay frozen otherwise). The launcher tells it over the lifeline when it locks and unlocks,
// and which document it works on when that changes (the bridge follows the user to another one).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace orlenta::calc::launcher {

// The option that makes orlenta-calc the watcher:
// orlenta-calc --remove-menu-after PIPE [START-COMMAND [DOCUMENT-KEY]].
inline constexpr const char* watcherOption = "--remove-menu-after";

class MenuWatcher {
 public:
  // Starts the watcher for the session's Start command (every Orlenta Start when empty) and the
  // document it works on (known by its claim's key; none when empty); without a watcher when it
  // cannot be started.
  MenuWatcher(const std::filesystem::path& program, const std::string& pipeName, const std::string& startUrl = {},
              const std::string& documentKey = {});
  // Tells the watcher that the launcher cleaned up itself, and waits for it.
  ~MenuWatcher();
  MenuWatcher(const MenuWatcher&) = delete;
  MenuWatcher& operator=(const MenuWatcher&) = delete;

  // Told before the session locks the document's controllers and after it releases them.
  void noteLocked(bool locked) noexcept;
  // Told, before noteLocked(true), the key of the document the session locks; sent to the
  // watcher only when it differs from the last one.
  void noteDocument(const std::string& documentKey) noexcept;
  [[nodiscard]] pid_t process() const { return watcher_; }

 private:
  pid_t watcher_ = -1;
  int lifeline_ = -1;
  std::string documentKey_;
};

// The watcher's side, with the lifeline on descriptor 3; returns the exit status.
int runMenuWatcher(const std::string& pipeName, const std::string& startUrl, std::string documentKey);

}  // namespace orlenta::calc::launcher
