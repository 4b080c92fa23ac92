#include "cli/search_progress.hpp"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace orlenta::cli {

namespace {

using namespace std::chrono_literals;
constexpr auto quietStart = 500ms;  // short searches show nothing
constexpr auto refresh = 200ms;
constexpr auto logPeriod = 1s;  // progress lines for a log: at most one a second

double percentOf(std::int64_t done, std::int64_t total) {
  return total > 0 ? 100.0 * static_cast<double>(done) / static_cast<double>(total) : 0.0;
}

}  // namespace

SearchWatch::SearchWatch(const RunTerminal& terminal, int threads)
    : progress_(terminal.progress),
      lines_(terminal.progressLines),
      cancel_(terminal.cancel),
      threads_(threads != 0 ? threads : terminal.threads) {
  if (cancel_ == nullptr && terminal.catchInterrupt) cancel_ = &interrupt_.emplace().flag();
}

bool SearchWatch::stopped() const { return cancel_ != nullptr && cancel_->load(std::memory_order_relaxed); }

SearchWatch::~SearchWatch() {
  if (lineShown_ && !lines_) *progress_ << "\r\x1b[K" << std::flush;
}

bool SearchWatch::due() {
  const auto now = std::chrono::steady_clock::now();
  const auto period = lines_ ? logPeriod : refresh;
  if (now - start_ < (lines_ ? logPeriod : quietStart) || (lineShown_ && now - shown_ < period)) return false;
  shown_ = now;
  lineShown_ = true;
  return true;
}

void SearchWatch::show(const std::string& line) {
  if (lines_) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start_);
    *progress_ << line << " after " << seconds.count() << " s\n" << std::flush;
  } else {
    *progress_ << '\r' << line << " - Ctrl-C stops\x1b[K" << std::flush;
  }
}

void SearchWatch::report(std::int64_t tests, std::int64_t total, std::optional<double> bestProfit) {
  if (!due()) return;
  char line[160];
  std::snprintf(line, sizeof line, "Searching: %lld of %lld tests (%.4g %%)", static_cast<long long>(tests),
                static_cast<long long>(total), percentOf(tests, total));
  std::string text = line;
  if (bestProfit) {
    std::snprintf(line, sizeof line, ", best profit so far %.2f", *bestProfit);
    text += line;
  }
  show(text);
}

namespace {

// "Fitting: 12 of 64 models (18.75 %), about 3 s left" (the estimate once some work is done).
std::string selectionLine(const arima::SelectionProgress& p, std::chrono::steady_clock::duration elapsed) {
  char line[200];
  std::snprintf(line, sizeof line, "Fitting: %lld of %lld models (%.4g %%)", static_cast<long long>(p.modelsFitted),
                static_cast<long long>(p.modelCount), percentOf(p.modelsFitted, p.modelCount));
  std::string text = line;
  if (p.workDone > 0.0 && p.workDone < p.workTotal) {
    const double seconds = std::chrono::duration<double>(elapsed).count() * (p.workTotal - p.workDone) / p.workDone;
    std::snprintf(line, sizeof line, ", about %.0f s left", std::max(1.0, seconds));
    text += line;
  }
  return text;
}

}  // namespace

arima::SelectionControl SearchWatch::selectionControl(std::int64_t modelCount) {
  arima::SelectionControl c;
  c.cancel = cancel_;
  c.threads = threads_;
  const std::string announcement = "Fitting " + std::to_string(modelCount) + " models";
  if (progress_ != nullptr) {
    show(announcement);
    lineShown_ = true;
    shown_ = std::chrono::steady_clock::now();
    c.progress = [this](const arima::SelectionProgress& p) {
      if (!due()) return;
      show(selectionLine(p, std::chrono::steady_clock::now() - start_));
    };
  }
  return c;
}

WalkForwardControl SearchWatch::walkForwardControl() {
  WalkForwardControl c;
  c.cancel = cancel_;
  c.threads = threads_;
  if (progress_ != nullptr) {
    c.progress = [this](const WalkForwardProgress& p) {
      if (!due()) return;
      char line[200];
      std::snprintf(line, sizeof line, "Walk-forward: window %d of %d, %lld of %lld tests (%.4g %%)",
                    std::min(p.windowsDone + 1, p.windows), p.windows, static_cast<long long>(p.testsRun),
                    static_cast<long long>(p.announcedTotal), percentOf(p.testsRun, p.announcedTotal));
      show(line);
    };
  }
  return c;
}

std::string stoppedSearchMessage(std::int64_t tests, std::int64_t total) {
  return "Search stopped after " + std::to_string(tests) + " of " + std::to_string(total) + " tests";
}

std::string stoppedSelectionMessage(std::int64_t modelsFitted, std::int64_t modelCount) {
  return "Selection stopped after " + std::to_string(modelsFitted) + " of " + std::to_string(modelCount) + " models";
}

std::string stoppedWalkForwardMessage(std::int64_t windowsDone, std::int64_t windows, std::int64_t tests,
                                      std::int64_t total) {
  return "Walk-forward stopped after " + std::to_string(windowsDone) + " of " + std::to_string(windows) + " windows (" +
         std::to_string(tests) + " of " + std::to_string(total) + " tests)";
}

}  // namespace orlenta::cli
