// Calc's Orlenta menu after an unclean end of orlenta-calc (a crash, SIGKILL): a small child
// process waits on a lifeline from the launcher and, should it break without the launcher's
// word that all is cleaned, removes the menu from Calc's windows. Otherwise a click on it would
// reach a program that is gone.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace orlenta::calc::launcher {

// The option that makes orlenta-calc the watcher: orlenta-calc --remove-menu-after PIPE.
inline constexpr const char* watcherOption = "--remove-menu-after";

class MenuWatcher {
 public:
  // Starts `program --remove-menu-after PIPE`; without a watcher when it cannot be started.
  MenuWatcher(const std::filesystem::path& program, const std::string& pipeName);
  // Tells the watcher that the launcher cleaned up itself, and waits for it.
  ~MenuWatcher();
  MenuWatcher(const MenuWatcher&) = delete;
  MenuWatcher& operator=(const MenuWatcher&) = delete;

 private:
  pid_t watcher_ = -1;
  int lifeline_ = -1;
};

// The watcher's side, with the lifeline on descriptor 3; returns the exit status.
int runMenuWatcher(const std::string& pipeName);

}  // namespace orlenta::calc::launcher
