// How a batch run meets its terminal: colours on stdout, a long search's progress on stderr, and
// what stops a search early.
#pragma once

#include <atomic>
#include <iosfwd>

namespace orlenta::cli {

struct RunTerminal {
  bool colour = false;                        // stdout is a terminal: red report rows in colour
  std::ostream* progress = nullptr;           // stderr when it is a terminal: a long search's progress
  std::ostream* log = nullptr;                // stderr: progress lines a log can hold, when asked for
  bool catchInterrupt = false;                // Ctrl-C stops a search as Cancel does (the process only)
  const std::atomic<bool>* cancel = nullptr;  // stops a search once true (for callers in the process)
};

}  // namespace orlenta::cli
