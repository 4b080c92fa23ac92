#include "calc/launcher/quit_signals.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>

namespace orlenta::calc::launcher {
namespace {

constexpr std::array<int, 3> quitSignals{SIGTERM, SIGINT, SIGHUP};

int wakeEnds[2] = {-1, -1};
struct sigaction earlier[quitSignals.size()];

extern "C" void onQuitSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(wakeEnds[1], &byte, 1);
  errno = saved;
}

}  // namespace

QuitOnSignals::QuitOnSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
  if (wakeEnds[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wakeEnds) != 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(wakeEnds[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
    char bytes[16];
    while (::read(wakeEnds[0], bytes, sizeof(bytes)) > 0) {
    }
    if (onSignal_) onSignal_();
  });
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < quitSignals.size(); ++i) ::sigaction(quitSignals[i], &action, &earlier[i]);
  installed_ = true;
}

QuitOnSignals::~QuitOnSignals() {
  if (!installed_) return;
  for (std::size_t i = 0; i < quitSignals.size(); ++i) ::sigaction(quitSignals[i], &earlier[i], nullptr);
  notifier_.reset();
  ::close(wakeEnds[0]);
  ::close(wakeEnds[1]);
  wakeEnds[0] = wakeEnds[1] = -1;
}

}  // namespace orlenta::calc::launcher
