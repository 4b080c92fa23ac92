// A long search run by the batch tool (a dialog's parameter search, the models of an order
// selection, the searches of a walk-forward): its progress on a terminal and its stop by Ctrl-C.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "arima/order_selection.hpp"
#include "cli/interrupt.hpp"
#include "cli/run_terminal.hpp"
#include "indicators/search_types.hpp"
#include "indicators/walk_forward.hpp"

namespace orlenta::cli {

// Lives for one search. On a terminal the progress line appears once the search has run for half a
// second, is redrawn in place and is cleared when the watch ends; for a log (progressLines) a line of
// its own is added at most once a second, after the first second.
class SearchWatch {
 public:
  // threads is the search's worker count (0: the terminal's, else the default).
  SearchWatch(const RunTerminal& terminal, int threads);
  ~SearchWatch();
  SearchWatch(const SearchWatch&) = delete;
  SearchWatch& operator=(const SearchWatch&) = delete;

  template <class Combination>
  [[nodiscard]] SearchControl<Combination> control() {
    SearchControl<Combination> c;
    c.cancel = cancel_;
    c.threads = threads_;
    if (progress_ != nullptr) {
      c.progress = [this](const SearchOutcome<Combination>& o) {
        report(o.testsRun, o.announcedTotal, o.best ? std::optional<double>(o.bestProfit) : std::nullopt);
      };
    }
    return c;
  }
  // Announces the number of models at once (on a terminal, or as a line for a log), then reports
  // the progress with an estimate of the time left.
  [[nodiscard]] arima::SelectionControl selectionControl(std::int64_t modelCount);
  // Ctrl-C arrived (or the caller's flag was raised) while the watch lived.
  [[nodiscard]] bool stopped() const;
  [[nodiscard]] WalkForwardControl walkForwardControl();

 private:
  void report(std::int64_t tests, std::int64_t total, std::optional<double> bestProfit);
  // Whether a progress line is due now; when it is, the watch counts it as shown.
  bool due();
  void show(const std::string& line);

  std::ostream* progress_;
  bool lines_;
  std::optional<InterruptWatch> interrupt_;
  const std::atomic<bool>* cancel_;
  int threads_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point shown_{};
  bool lineShown_ = false;
};

// The line a stopped search adds to the text, and the run's failure message.
std::string stoppedSearchMessage(std::int64_t tests, std::int64_t total);
std::string stoppedSelectionMessage(std::int64_t modelsFitted, std::int64_t modelCount);
std::string stoppedWalkForwardMessage(std::int64_t windowsDone, std::int64_t windows, std::int64_t tests,
                                      std::int64_t total);

}  // namespace orlenta::cli
