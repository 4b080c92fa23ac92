#include "cli/search_progress.hpp"

#include <cstdio>
#include <ostream>

namespace orlenta::cli {

namespace {

using namespace std::chrono_literals;
constexpr auto quietStart = 500ms;  // short searches show nothing
constexpr auto refresh = 200ms;

}  // namespace

SearchWatch::SearchWatch(const RunTerminal& terminal) : progress_(terminal.progress), cancel_(terminal.cancel) {
  if (cancel_ == nullptr && terminal.catchInterrupt) cancel_ = &interrupt_.emplace().flag();
}

SearchWatch::~SearchWatch() {
  if (lineShown_) *progress_ << "\r\x1b[K" << std::flush;
}

void SearchWatch::report(std::int64_t tests, std::int64_t total, std::optional<double> bestProfit) {
  const auto now = std::chrono::steady_clock::now();
  if (now - start_ < quietStart || (lineShown_ && now - shown_ < refresh)) return;
  shown_ = now;
  lineShown_ = true;
  const double percent = total > 0 ? 100.0 * static_cast<double>(tests) / static_cast<double>(total) : 0.0;
  char line[160];
  std::snprintf(line, sizeof line, "\rSearching: %lld of %lld tests (%.4g %%)", static_cast<long long>(tests),
                static_cast<long long>(total), percent);
  *progress_ << line;
  if (bestProfit) {
    std::snprintf(line, sizeof line, ", best profit so far %.2f", *bestProfit);
    *progress_ << line;
  }
  *progress_ << " - Ctrl-C stops\x1b[K" << std::flush;
}

std::string stoppedSearchMessage(std::int64_t tests, std::int64_t total) {
  return "Search stopped after " + std::to_string(tests) + " of " + std::to_string(total) + " tests";
}

}  // namespace orlenta::cli
