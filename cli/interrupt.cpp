#include "cli/interrupt.hpp"

namespace orlenta::cli {

namespace {

// A signal handler reaches only static storage: this flag is the one place it writes.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

extern "C" void raiseInterruptFlag(int) { interrupted.store(true, std::memory_order_relaxed); }

}  // namespace

InterruptWatch::InterruptWatch() {
  interrupted.store(false);
  // A process started with SIGINT ignored (in the background) keeps ignoring it.
  if (::sigaction(SIGINT, nullptr, &previous_) != 0 || previous_.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = raiseInterruptFlag;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_RESTART;  // the next Ctrl-C ends the process
  installed_ = ::sigaction(SIGINT, &action, &previous_) == 0;
}

InterruptWatch::~InterruptWatch() {
  if (installed_) ::sigaction(SIGINT, &previous_, nullptr);
}

const std::atomic<bool>& InterruptWatch::flag() const { return interrupted; }

}  // namespace orlenta::cli
