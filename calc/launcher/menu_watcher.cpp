#include "calc/launcher/menu_watcher.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XFrames.hpp>
#include <vector>

#include "calc/launcher/start_command.hpp"
#include "calc/office_connection.hpp"

extern char** environ;

namespace orlenta::calc::launcher {
namespace {

constexpr int lifelineDescriptor = 3;
constexpr char cleanedUp = 'q';

}  // namespace

MenuWatcher::MenuWatcher(const std::filesystem::path& program, const std::string& pipeName) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  // The read end becomes descriptor 3 of the watcher (dup2 clears close-on-exec).
  ::posix_spawn_file_actions_adddup2(&actions, ends[0], lifelineDescriptor);
  std::vector<std::string> arguments{program.string(), watcherOption, pipeName};
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  const int failed = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(ends[0]);
  if (failed != 0) {
    ::close(ends[1]);
    return;
  }
  watcher_ = child;
  lifeline_ = ends[1];
}

MenuWatcher::~MenuWatcher() {
  if (lifeline_ < 0) return;
  const char byte = cleanedUp;
  const bool told = ::write(lifeline_, &byte, 1) == 1;
  ::close(lifeline_);
  if (!told) ::kill(watcher_, SIGTERM);
  ::waitpid(watcher_, nullptr, 0);
}

int runMenuWatcher(const std::string& pipeName) {
  // Ending the launcher's session (a terminal closed, Ctrl-C) must not end the watcher first.
  ::signal(SIGINT, SIG_IGN);
  ::signal(SIGHUP, SIG_IGN);
  char byte = 0;
  ssize_t got = 0;
  do {
    got = ::read(lifelineDescriptor, &byte, 1);
  } while (got < 0 && errno == EINTR);
  if (got == 1 && byte == cleanedUp) return 0;
  try {
    const OfficeConnection office = OfficeConnection::connect(pipeName, std::chrono::seconds(5));
    const com::sun::star::uno::Reference<com::sun::star::container::XIndexAccess> frames(
        office.desktop()->getFrames(), com::sun::star::uno::UNO_QUERY_THROW);
    for (sal_Int32 i = 0; i < frames->getCount(); ++i) {
      com::sun::star::uno::Reference<com::sun::star::frame::XFrame> frame;
      frames->getByIndex(i) >>= frame;
      if (frame.is()) removeStartMenu(frame);
    }
  } catch (...) {
    return 1;  // the office is gone too: nothing to clean
  }
  return 0;
}

}  // namespace orlenta::calc::launcher
