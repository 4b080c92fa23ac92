// The machinery shared by the fast searches: the first-best-in-loop-order reduction, the choice of passes;
// the task pool is shared.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

#include "indicators/search_types.hpp"
#include "numeric/task_pool.hpp"

namespace orlenta::search {

// A tested combination: it beats another on a strictly higher profit, or on an equal profit when it
// comes first in loop order. Taking the best under this rule in any grouping gives what the single
// loop with "profit > best" gives.
template <class Combination>
struct Candidate {
  double profit;
  Combination combination;
};

template <class Combination>
class BestSoFar {
 public:
  // Offers one tested combination; profits not above searchStartProfit (or NaN) are never kept.
  void offer(double profit, const Combination& combination) {
    if (!(profit > searchStartProfit)) return;
    if (!best_ || profit > best_->profit || (profit == best_->profit && combination < best_->combination))
      best_ = Candidate<Combination>{profit, combination};
  }
  void merge(const BestSoFar& other) {
    if (other.best_) offer(other.best_->profit, other.best_->combination);
  }
  void writeTo(SearchOutcome<Combination>& outcome) const {
    outcome.best.reset();
    outcome.bestProfit = searchStartProfit;
    if (best_) {
      outcome.best = best_->combination;
      outcome.bestProfit = best_->profit;
    }
  }

 private:
  std::optional<Candidate<Combination>> best_;
};

// What the workers share: the merged best and the count of tests done.
template <class Combination>
class SharedBest {
 public:
  void merge(const BestSoFar<Combination>& local, std::int64_t tests) {
    std::lock_guard lock(mutex_);
    best_.merge(local);
    tests_ += tests;
  }
  SearchOutcome<Combination> snapshot(std::int64_t announced, bool cancelled) {
    std::lock_guard lock(mutex_);
    SearchOutcome<Combination> outcome;
    best_.writeTo(outcome);
    outcome.testsRun = tests_;
    outcome.announcedTotal = announced;
    outcome.cancelled = cancelled;
    return outcome;
  }

 private:
  std::mutex mutex_;
  BestSoFar<Combination> best_;
  std::int64_t tests_ = 0;
};

// The progress reports and the outcome of a fast search over a grid of total tests: passes merge their
// best and their count as they finish; a report adds the share of the pass now running.
template <class Combination>
class SearchProgress {
 public:
  SearchProgress(const SearchControl<Combination>& control, std::int64_t total) : control_(control), total_(total) {}

  [[nodiscard]] std::int64_t total() const { return total_; }
  void merge(const BestSoFar<Combination>& local, std::int64_t tests) { shared_.merge(local, tests); }
  // Tests done so far in the pass now running (tests side by side count by the share covered).
  void setPartial(std::int64_t tests) { partialTests_.store(tests, std::memory_order_relaxed); }

  // A progress report, on the caller's thread (the task pool's tick).
  void report() {
    if (!control_.progress) return;
    auto outcome = shared_.snapshot(total_, false);
    outcome.testsRun += partialTests_.load(std::memory_order_relaxed);
    control_.progress(outcome);
  }
  // The outcome of the passes merged, also given to a last progress report.
  SearchOutcome<Combination> finish() {
    SearchOutcome<Combination> outcome = shared_.snapshot(total_, false);
    outcome.cancelled = outcome.testsRun < total_;
    if (control_.progress) control_.progress(outcome);
    return outcome;
  }

 private:
  const SearchControl<Combination>& control_;
  std::int64_t total_;
  SharedBest<Combination> shared_;
  std::atomic<std::int64_t> partialTests_{0};
};

// Offers a combination back-tested to the end to best, after telling the control's observer.
template <class Combination>
void offerFinished(BestSoFar<Combination>& best, const SearchControl<Combination>& control, double figure,
                   const Combination& combination) {
  if (control.finished) control.finished(combination, figure);
  best.offer(figure, combination);
}

// Rough costs on one core, in nanoseconds, for choosing how to split a search into passes.
inline constexpr double batchSyncNs = 30000.0;  // one batch of the task pool: hand-out and wait

// A search split into more passes keeps more of its finished tests when it is cancelled, at the price of
// work repeated in every pass. estimate(passes) is the estimated time in nanoseconds of the search in
// that many passes (1..most). The passes: as many as cost at most 4 % more time than one pass; more
// while passes would take over a second each and the time stays within 25 % of one pass.
template <class Estimate>
std::int64_t passCount(std::int64_t most, const Estimate& estimate) {
  constexpr double longPassNs = 1e9;
  most = std::max<std::int64_t>(1, most);
  const double single = estimate(std::int64_t{1});
  std::int64_t cheap = 1;
  for (std::int64_t passes = most; passes > 1; --passes) {
    if (estimate(passes) <= 1.04 * single) {
      cheap = passes;
      break;
    }
  }
  std::int64_t chosen = cheap;
  for (std::int64_t passes = cheap + 1; passes <= most; ++passes) {
    if (estimate(chosen) / static_cast<double>(chosen) <= longPassNs) break;
    if (estimate(passes) > 1.25 * single) break;
    chosen = passes;
  }
  return chosen;
}

// The most passes worth considering: beyond this a cancel keeps little more.
inline constexpr std::int64_t mostPasses = 64;

inline std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

// The part of ..to that starts at from and holds at most step values.
inline IntRange part(std::int64_t from, std::int64_t step, std::int32_t to) {
  return {static_cast<std::int32_t>(from), static_cast<std::int32_t>(std::min<std::int64_t>(from + step - 1, to))};
}

using parallel::cancelled;
using parallel::runTasks;
using parallel::TaskPool;
using parallel::workerCount;

}  // namespace orlenta::search
