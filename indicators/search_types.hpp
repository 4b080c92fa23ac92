// What the three parameter searches take and give: inclusive ranges, combinations, outcome and control.
#pragma once

#include <atomic>
#include <compare>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

namespace orlenta {

// Every search starts from this profit; only a profit strictly above it is ever reported.
inline constexpr double searchStartProfit = -999999.0;

// from..to inclusive, ascending; an inverted range (to < from) is valid and holds nothing.
struct IntRange {
  std::int32_t from = 0;
  std::int32_t to = 0;
  [[nodiscard]] std::int64_t size() const {
    return to >= from ? static_cast<std::int64_t>(to) - static_cast<std::int64_t>(from) + 1 : 0;
  }
  [[nodiscard]] bool empty() const { return to < from; }
};

// a · b for non-negative counts, saturated at the largest 64-bit count instead of overflowing.
inline std::int64_t saturatedProduct(std::int64_t a, std::int64_t b) {
  if (a == 0 || b == 0) return 0;
  if (a > std::numeric_limits<std::int64_t>::max() / b) return std::numeric_limits<std::int64_t>::max();
  return a * b;
}

// Combinations compare in loop order (outermost member first).
struct MovingAverageLengths {
  std::int32_t first = 0;
  std::int32_t second = 0;
  // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads the defaulted comparison's 0
  auto operator<=>(const MovingAverageLengths&) const = default;
};

struct RsiParameters {
  std::int32_t length = 0;
  std::int32_t top = 0;
  std::int32_t bottom = 0;
  // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads the defaulted comparison's 0
  auto operator<=>(const RsiParameters&) const = default;
};

struct MacdLengths {
  std::int32_t first = 0;
  std::int32_t second = 0;
  std::int32_t envelope = 0;
  // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads the defaulted comparison's 0
  auto operator<=>(const MacdLengths&) const = default;
};

template <class Combination>
struct SearchOutcome {
  std::optional<Combination> best;        // none when no profit beat searchStartProfit
  double bestProfit = searchStartProfit;  // the profit of best, or searchStartProfit
  std::int64_t testsRun = 0;              // combinations back-tested (so far, in a progress report)
  std::int64_t announcedTotal = 0;        // the grid's size: product of the range sizes (saturated)
  bool cancelled = false;                 // stopped by the cancel flag before the grid was done
};

template <class Combination>
struct SearchControl {
  // Called on the caller's thread now and then during the search and once at its end. testsRun is the
  // work done so far in tests (tests run side by side count by the share of the series they have
  // covered), best the best among the tests finished; the last call carries the final outcome.
  std::function<void(const SearchOutcome<Combination>&)> progress;
  // When it becomes true the search stops as soon as it can; the outcome then covers the tests
  // finished by then, every one of them competing for the best.
  const std::atomic<bool>* cancel = nullptr;
  // Called for every combination back-tested to the end, with its figure, before it competes for the
  // best; on a worker thread, possibly on several at once. Combinations with a length beyond the
  // series are not back-tested: they count as finished from the start.
  std::function<void(const Combination&, double)> finished;
  // Worker threads; 0 means parallel::defaultThreads(). The outcome never depends on it.
  int threads = 0;
  // Upper bound for the indicator lines kept at once.
  std::int64_t memoryBudgetBytes = std::int64_t{256} << 20;
};

}  // namespace orlenta
