// A cancelled search keeps what it found: every combination back-tested to the end by the time the
// search stops counts, and the best of exactly those is the outcome, whatever the threads.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "indicators/searches.hpp"
#include "indicators/testing/reference_objective_searches.hpp"
#include "indicators/testing/reference_searches.hpp"
#include "tests/indicators/series_helpers.hpp"

namespace orlenta {
namespace {

// workSeries is what the rules read their signals from, values the prices that trades are settled
// at; both hold nobs points.
struct Market {
  RealVector workSeries;
  RealVector values;
  std::int32_t nobs;
};

Market randomMarket(std::int32_t n, std::uint64_t seed) {
  // The two walks have different seeds, so a search that took its prices from the charted series
  // would give other figures.
  return {testing::randomWalk(n, seed), testing::randomWalk(n, seed + 100, 50.0), n};
}

// Runs search(control) with the cancel raised once cancelAt combinations have finished, and checks
// that the outcome is the best of exactly the finished ones, each with the figure that
// alone(combination), the plain loops over that one combination, gives.
template <class Combination, class Search, class Alone>
void expectBestOfTheFinished(int threads, std::int64_t budget, std::int64_t cancelAt, const Search& search,
                             const Alone& alone) {
  SCOPED_TRACE(threads);
  // The control refers to stop, mutex and finished by address or reference, so all three must
  // outlive the search.
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::vector<std::pair<Combination, double>> finished;
  SearchControl<Combination> control;
  control.threads = threads;
  control.memoryBudgetBytes = budget;
  control.cancel = &stop;
  control.finished = [&](const Combination& c, double figure) {
    // Worker threads may report at the same time; the lock keeps the list whole and makes the size
    // test below exact.
    std::lock_guard lock(mutex);
    finished.emplace_back(c, figure);
    // Equality raises the flag at one precise count. Tests already under way may still finish and
    // be appended after it.
    if (static_cast<std::int64_t>(finished.size()) == cancelAt) stop = true;
  };
  const SearchOutcome<Combination> outcome = search(control);

  // At least, not exactly, cancelAt: with several threads the list can grow between the raising of
  // the flag and the stop.
  ASSERT_GE(static_cast<std::int64_t>(finished.size()), cancelAt);
  EXPECT_EQ(outcome.testsRun, static_cast<std::int64_t>(finished.size()));
  // Fewer than announced proves that the cancel really cut the search short; a full run would make
  // the checks below say nothing about cancelling.
  EXPECT_LT(outcome.testsRun, outcome.announcedTotal);
  EXPECT_TRUE(outcome.cancelled);

  std::optional<Combination> best;
  double bestFigure = searchStartProfit;
  for (const auto& [combination, figure] : finished) {
    const SearchOutcome<Combination> one = alone(combination);
    // Without a best, the single combination did not beat the starting figure or did not compete,
    // and its bestProfit is no figure to compare with.
    if (one.best) {
      EXPECT_TRUE(testing::sameBits(figure, one.bestProfit)) << figure << " vs " << one.bestProfit;
    }
    // Threads finish in no fixed order, so a tie goes to the smaller combination and not to the
    // first in the list. The test of best keeps a figure equal to the starting value from winning,
    // and a NaN figure fails both comparisons.
    if (figure > bestFigure || (best && figure == bestFigure && combination < *best)) {
      best = combination;
      bestFigure = figure;
    }
  }
  ASSERT_TRUE(best);
  EXPECT_EQ(outcome.best, best);
  EXPECT_TRUE(testing::sameBits(outcome.bestProfit, bestFigure));
}

// Both bounds of a range are included, so this is a range of one value and the reference search
// runs a single test.
IntRange only(std::int32_t value) { return {value, value}; }

// Budgets small enough to split each grid into many passes: two lines at a time for the moving
// averages, one RSI length at a time.
constexpr std::int64_t twoLines = std::int64_t{2} * 16384 * 8;
// 961 is the number of level pairs in the RSI test below: 31 tops (60 to 90) times 31 bottoms (10
// to 40).
constexpr std::int64_t oneRsiLength = std::int64_t{64} * 961;
constexpr std::int64_t plenty = std::int64_t{1} << 30;

// The grid has 21 · 26 = 546 pairs and the cancel comes at the 50th. The plain profit search and
// the one with an objective each run with one thread and with four.
TEST(CancelledSearch, MovingAveragesKeepTheBestOfTheFinishedPairs) {
  const Market m = randomMarket(300, 61);
  const SearchObjective sharpe{ObjectiveKind::sharpe, 0, {0.5, false, 0.25}};
  for (const int threads : {1, 4}) {
    expectBestOfTheFinished<MovingAverageLengths>(
        threads, twoLines, 50,
        [&](const auto& control) {
          return movingAverageSearch(m.workSeries, m.values, m.nobs, {5, 25}, {10, 35}, control);
        },
        [&](const MovingAverageLengths& c) {
          return referenceMovingAverageSearch(m.workSeries, m.values, m.nobs, only(c.first), only(c.second));
        });
    expectBestOfTheFinished<MovingAverageLengths>(
        threads, twoLines, 50,
        [&](const auto& control) {
          return movingAverageSearch(m.workSeries, m.values, m.nobs, {5, 25}, {10, 35}, sharpe, control);
        },
        [&](const MovingAverageLengths& c) {
          return referenceMovingAverageSearch(m.workSeries, m.values, m.nobs, only(c.first), only(c.second), sharpe);
        });
  }
}

TEST(CancelledSearch, RsiKeepsTheBestOfTheFinishedTests) {
  const Market m = randomMarket(300, 62);
  // At least 2 trades are required, so some combinations may finish without competing.
  const SearchObjective net{ObjectiveKind::net, 2, {0.5, false, 0.25}};
  for (const int threads : {1, 4}) {
    expectBestOfTheFinished<RsiParameters>(
        threads, oneRsiLength, 2000,
        [&](const auto& control) {
          return rsiSearch(m.workSeries, m.values, m.nobs, {7, 18}, {60, 90}, {10, 40}, control);
        },
        [&](const RsiParameters& c) {
          return referenceRsiSearch(m.workSeries, m.values, m.nobs, only(c.length), only(c.top), only(c.bottom));
        });
    expectBestOfTheFinished<RsiParameters>(
        threads, oneRsiLength, 2000,
        [&](const auto& control) {
          return rsiSearch(m.workSeries, m.values, m.nobs, {7, 18}, {60, 90}, {10, 40}, net, control);
        },
        [&](const RsiParameters& c) {
          return referenceRsiSearch(m.workSeries, m.values, m.nobs, only(c.length), only(c.top), only(c.bottom), net);
        });
  }
}

TEST(CancelledSearch, MacdKeepsTheBestOfTheFinishedTests) {
  const Market m = randomMarket(300, 63);
  for (const int threads : {1, 4}) {
    expectBestOfTheFinished<MacdLengths>(
        threads, plenty, 100,
        [&](const auto& control) {
          return macdSearch(m.workSeries, m.values, m.nobs, {5, 20}, {10, 30}, {7, 20}, control);
        },
        [&](const MacdLengths& c) {
          return referenceMacdSearch(m.workSeries, m.values, m.nobs, only(c.first), only(c.second), only(c.envelope));
        });
  }
}

}  // namespace
}  // namespace orlenta
