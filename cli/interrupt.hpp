// Ctrl-C during a long search: while an InterruptWatch lives, the first SIGINT only raises its
// flag, so the search can stop as Cancel stops it; a second SIGINT ends the process as usual.
#pragma once

#include <atomic>
#include <csignal>

namespace orlenta::cli {

class InterruptWatch {
 public:
  InterruptWatch();   // clears the flag and takes over SIGINT
  ~InterruptWatch();  // gives SIGINT its earlier handling back
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  // True once SIGINT arrived while the watch lived.
  [[nodiscard]] const std::atomic<bool>& flag() const;

 private:
  struct sigaction previous_ {};
  bool installed_ = false;
};

}  // namespace orlenta::cli
