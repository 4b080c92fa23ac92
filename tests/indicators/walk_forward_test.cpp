#include "indicators/walk_forward.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <numbers>

#include "indicators/averages.hpp"
#include "indicators/testing/reference_searches.hpp"
#include "indicators/trading_rules.hpp"
#include "numeric/invalid_argument.hpp"
#include "tests/indicators/series_helpers.hpp"
#include "tests/indicators/worked_examples.hpp"

namespace orlenta {
namespace {

using ::testing::ElementsAreArray;
using testing::sameBits;

RealVector slice(const RealVector& v, std::int32_t from, std::int32_t to) {
  RealVector out = testing::filled(to - from + 1, 0.0);
  for (std::int32_t i = from; i <= to; ++i) out[i - from + 1] = v[i];
  return out;
}

struct Market {
  RealVector workSeries;
  RealVector values;
};

Market randomMarket(std::int32_t n, std::uint64_t seed) {
  return {testing::randomWalk(n, seed), testing::randomWalk(n, seed + 100, 50.0)};
}

TEST(WalkForwardSpans, RollingAndAnchoredWindows) {
  using S = WalkForwardSpan;
  struct Case {
    const char* name;
    std::int32_t first, last;
    WalkForwardOptions options;
    std::vector<S> expected;
  };
  const std::vector<Case> cases = {
      // 100 positions, 80 %: in-sample 100·0.8/1.8 = 44.4 -> 44; the 56 left go 11, 11, 11, 11, 12.
      {"rolling defaults",
       1,
       100,
       {},
       {{1, 44, 45, 55}, {12, 55, 56, 66}, {23, 66, 67, 77}, {34, 77, 78, 88}, {45, 88, 89, 100}}},
      {"anchored defaults",
       1,
       100,
       {5, true, 80},
       {{1, 44, 45, 55}, {1, 55, 56, 66}, {1, 66, 67, 77}, {1, 77, 78, 88}, {1, 88, 89, 100}}},
      {"one window, half", 11, 20, {1, false, 50}, {{11, 15, 16, 20}}},
      {"three windows of 60 %", 1, 19, {3, false, 60}, {{1, 6, 7, 10}, {5, 10, 11, 14}, {9, 14, 15, 19}}},
      {"every out-of-sample part one position",
       1,
       6,
       {5, false, 50},
       {{1, 1, 2, 2}, {2, 2, 3, 3}, {3, 3, 4, 4}, {4, 4, 5, 5}, {5, 5, 6, 6}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(walkForwardSpans(c.first, c.last, c.options), ElementsAreArray(c.expected));
  }
}

TEST(WalkForward, RefusesBeforeAnyWork) {
  const Market m = randomMarket(200, 1);
  const RealVector shortPrices = testing::filled(150, 1.0);
  int progressCalls = 0;
  WalkForwardControl control;
  control.progress = [&](const WalkForwardProgress&) { ++progressCalls; };
  const auto ma = [&](std::int32_t first, std::int32_t last, WalkForwardOptions options, IntRange second = {10, 35}) {
    movingAverageWalkForward(m.workSeries, m.values, first, last, {5, 25}, second, options, control);
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const testing::CallRefusal cases[] = {
      {"no window",
       [&] {
         ma(1, 200, {0, false, 80});
       },
       "Number of walk-forward windows must be at least 1"},
      {"share 0",
       [&] {
         ma(1, 200, {5, false, 0});
       },
       "In-sample share must be above 0 and below 100 percent (got 0)"},
      {"share 100",
       [&] {
         ma(1, 200, {5, false, 100});
       },
       "(got 100)"},
      {"share negative",
       [&] {
         ma(1, 200, {5, true, -2.5});
       },
       "(got -2.5)"},
      {"share not a number",
       [&] {
         ma(1, 200, {5, false, nan});
       },
       "In-sample share"},
      {"first position 0", [&] { ma(0, 200, {}); }, "First walk-forward position"},
      {"too few positions",
       [&] {
         ma(1, 4, {5, false, 80});
       },
       "Positions 1 to 4 are too few for 5 walk-forward"},
      {"last before first", [&] { ma(50, 40, {}); }, "too few"},
      // 200 positions, 5 windows of 80 %: in-sample parts of 89, shorter than a length of 90.
      {"in-sample shorter than a length",
       [&] {
         ma(1, 200, {}, {10, 90});
       },
       "holds 89 positions, fewer than the longest length tried (90)"},
      {"beyond the series", [&] { ma(1, 201, {}); }, "Series: 201 points requested"},
      {"beyond the prices",
       [&] {
         movingAverageWalkForward(m.workSeries, shortPrices, 1, 200, {5, 25}, {10, 35}, {}, control);
       },
       "Price series"},
      {"moving average length 0",
       [&] {
         ma(1, 200, {}, {0, 35});
       },
       "Second moving average length"},
      {"RSI length beyond the in-sample part",
       [&] {
         rsiWalkForward(m.workSeries, m.values, 1, 200, {7, 100}, {70, 70}, {30, 30}, {}, control);
       },
       "longest length tried (100)"},
      {"RSI length 1",
       [&] {
         rsiWalkForward(m.workSeries, m.values, 1, 200, {1, 9}, {70, 70}, {30, 30}, {}, control);
       },
       "RSI length"},
      {"MACD envelope beyond the in-sample part",
       [&] {
         macdWalkForward(m.workSeries, m.values, 1, 200, {5, 6}, {10, 11}, {7, 95}, {}, control);
       },
       "longest length tried (95)"},
  };
  testing::expectCallRefusals(cases);
  EXPECT_EQ(progressCalls, 0);
}

// Each window as the plain loops and the profit routines give it: the best of the reference search on
// the in-sample part alone, and its profit on the out-of-sample part with the lines of the window.
// search(work, values, n) runs the reference search; priced(work, values, n, best, from) the profit.
template <class Combination, class Search, class Priced>
void expectWindowsAsSearchedAndPriced(const WalkForwardOutcome<Combination>& outcome, const Market& m, Search search,
                                      Priced priced) {
  double carried = 0.0;
  std::size_t at = 0;
  for (const auto& w : outcome.windows) {
    const WalkForwardSpan& s = w.span;
    const std::int32_t inCount = s.inSampleLast - s.inSampleFirst + 1;
    const auto reference = search(slice(m.workSeries, s.inSampleFirst, s.inSampleLast),
                                  slice(m.values, s.inSampleFirst, s.inSampleLast), inCount);
    ASSERT_EQ(w.best, reference.best);
    EXPECT_TRUE(sameBits(w.inSampleProfit, reference.bestProfit));
    const std::int32_t count = s.outOfSampleLast - s.inSampleFirst + 1;
    EXPECT_TRUE(sameBits(w.outOfSample.totalProfit,
                         priced(slice(m.workSeries, s.inSampleFirst, s.outOfSampleLast),
                                slice(m.values, s.inSampleFirst, s.outOfSampleLast), count, *w.best, inCount + 1)));
    EXPECT_EQ(w.outOfSample.firstPosition, s.outOfSampleFirst);
    EXPECT_EQ(w.outOfSample.lastPosition, s.outOfSampleLast);
    for (const auto& t : w.outOfSample.trades) EXPECT_TRUE(t.entryPosition >= s.outOfSampleFirst);
    for (const double e : w.outOfSample.equity) ASSERT_EQ(outcome.equity[at++], carried + e);
    carried = outcome.equity[at - 1];
  }
  EXPECT_EQ(at, outcome.equity.size());
}

double movingAverageProfit(const RealVector& x, const RealVector& v, std::int32_t n, MovingAverageLengths l,
                           std::int32_t from) {
  RealVector a = testing::filled(n, 0.0);
  RealVector b = testing::filled(n, 0.0);
  simpleMovingAverage(x, n, l.first, a);
  simpleMovingAverage(x, n, l.second, b);
  return crossoverProfit(v, std::max({from, l.first, l.second}), n, a, b);
}

double rsiProfit(const RealVector& x, const RealVector& v, std::int32_t n, RsiParameters p, std::int32_t from) {
  RealVector rsi = testing::filled(n, 0.0);
  relativeStrengthIndex(x, n, p.length, rsi);
  return bandProfit(v, rsi, std::max(from, p.length), n, p.top, p.bottom);
}

double macdProfit(const RealVector& x, const RealVector& v, std::int32_t n, MacdLengths l, std::int32_t from) {
  RealVector macd = testing::filled(n, 0.0);
  RealVector envelope = testing::filled(n, 0.0);
  macdDifference(x, n, l.first, l.second, macd);
  exponentialAverage(macd, n, l.envelope, envelope);
  return crossoverProfit(v, std::max(from, 2), n, macd, envelope);
}

TEST(WalkForward, WindowsAreTheSearchOnTheInSamplePartPricedOnTheNext) {
  const Market m = randomMarket(1500, 7);
  for (const bool anchored : {false, true}) {
    SCOPED_TRACE(anchored ? "anchored" : "rolling");
    const WalkForwardOptions options{4, anchored, 75};
    {
      const auto o = movingAverageWalkForward(m.workSeries, m.values, 101, 1500, {5, 15}, {10, 25}, options);
      ASSERT_EQ(o.windows.size(), 4u);
      EXPECT_EQ(o.equityFirstPosition, o.windows[0].span.outOfSampleFirst);
      EXPECT_EQ(o.testsRun, 4 * 11 * 16);
      EXPECT_EQ(o.announcedTotal, 4 * 11 * 16);
      EXPECT_FALSE(o.cancelled);
      expectWindowsAsSearchedAndPriced(
          o, m,
          [](const RealVector& x, const RealVector& v, std::int32_t n) {
            return referenceMovingAverageSearch(x, v, n, {5, 15}, {10, 25});
          },
          movingAverageProfit);
      double in = 0.0;
      double out = 0.0;
      std::int64_t inPositions = 0;
      for (const auto& w : o.windows) {
        in += w.inSampleProfit;
        out += w.outOfSample.totalProfit;
        inPositions += w.span.inSampleLast - w.span.inSampleFirst + 1;
      }
      EXPECT_EQ(o.inSampleProfit, in);
      EXPECT_EQ(o.outOfSampleProfit, out);
      EXPECT_EQ(o.inSamplePositions, inPositions);
      EXPECT_EQ(o.outOfSamplePositions, 1500 - o.equityFirstPosition + 1);
      ASSERT_TRUE(o.profitPerPositionRatio);
      EXPECT_DOUBLE_EQ(*o.profitPerPositionRatio,
                       (out / static_cast<double>(o.outOfSamplePositions)) / (in / static_cast<double>(inPositions)));
    }
    expectWindowsAsSearchedAndPriced(
        rsiWalkForward(m.workSeries, m.values, 1, 1500, {7, 12}, {60, 75}, {20, 35}, options), m,
        [](const RealVector& x, const RealVector& v, std::int32_t n) {
          return referenceRsiSearch(x, v, n, {7, 12}, {60, 75}, {20, 35});
        },
        rsiProfit);
    expectWindowsAsSearchedAndPriced(
        macdWalkForward(m.workSeries, m.values, 1, 1500, {5, 9}, {10, 14}, {7, 10}, options), m,
        [](const RealVector& x, const RealVector& v, std::int32_t n) {
          return referenceMacdSearch(x, v, n, {5, 9}, {10, 14}, {7, 10});
        },
        macdProfit);
  }
}

// A slow wave up to position 667, where the first window's out-of-sample part begins, then whatever
// comes after: the first window's choice is that of the slow wave alone.
TEST(WalkForward, NoLookAheadAcrossARegimeChange) {
  const std::int32_t n = 1000;
  const std::int32_t boundary = 668;
  const auto wave = [](std::int32_t i, double period) {
    return 100.0 + 5.0 * std::sin(2 * std::numbers::pi * i / period);
  };
  Market fastAfter{testing::filled(n, 0), testing::filled(n, 0)};
  Market walkAfter{testing::filled(n, 0), testing::filled(n, 0)};
  const RealVector walk = testing::randomWalk(n, 11);
  for (std::int32_t i = 1; i <= n; ++i) {
    fastAfter.workSeries[i] = fastAfter.values[i] = i < boundary ? wave(i, 50) : wave(i, 9);
    walkAfter.workSeries[i] = walkAfter.values[i] = i < boundary ? wave(i, 50) : walk[i];
  }
  const WalkForwardOptions options{2, false, 80};
  ASSERT_EQ(walkForwardSpans(1, n, options)[0].outOfSampleFirst, boundary);
  const IntRange first{2, 20};
  const IntRange second{5, 40};
  const auto a = movingAverageWalkForward(fastAfter.workSeries, fastAfter.values, 1, n, first, second, options);
  const auto b = movingAverageWalkForward(walkAfter.workSeries, walkAfter.values, 1, n, first, second, options);

  const auto seen = referenceMovingAverageSearch(slice(fastAfter.workSeries, 1, boundary - 1),
                                                 slice(fastAfter.values, 1, boundary - 1), boundary - 1, first, second);
  ASSERT_TRUE(seen.best);
  EXPECT_EQ(a.windows[0].best, seen.best);
  EXPECT_EQ(b.windows[0].best, seen.best);
  EXPECT_TRUE(sameBits(a.windows[0].inSampleProfit, b.windows[0].inSampleProfit));
  // Had the search seen the out-of-sample part, it would have chosen otherwise.
  const std::int32_t end = a.windows[0].span.outOfSampleLast;
  const auto peeking = referenceMovingAverageSearch(slice(fastAfter.workSeries, 1, end),
                                                    slice(fastAfter.values, 1, end), end, first, second);
  EXPECT_NE(peeking.best, seen.best);
  // The fast wave after the boundary is not the slow wave's: its out-of-sample gain per position falls.
  EXPECT_LT(a.windows[0].profitPerPositionRatio.value_or(0), 1.0);
}

TEST(WalkForward, SameOutcomeWhateverTheThreadCount) {
  const Market m = randomMarket(20000, 3);
  const auto run = [&](int threads) {
    WalkForwardControl control;
    control.threads = threads;
    return movingAverageWalkForward(m.workSeries, m.values, 1, 20000, {5, 15}, {10, 30}, {5, true, 70}, control);
  };
  const auto one = run(1);
  for (const int threads : {3, 0}) {
    SCOPED_TRACE(threads);
    const auto other = run(threads);
    ASSERT_EQ(other.windows.size(), one.windows.size());
    for (std::size_t w = 0; w < one.windows.size(); ++w) {
      EXPECT_EQ(other.windows[w].best, one.windows[w].best);
      EXPECT_TRUE(sameBits(other.windows[w].inSampleProfit, one.windows[w].inSampleProfit));
      EXPECT_EQ(other.windows[w].outOfSample.trades, one.windows[w].outOfSample.trades);
    }
    EXPECT_EQ(other.equity, one.equity);
  }
}

TEST(WalkForward, ProgressAndCancel) {
  const Market m = randomMarket(4000, 5);
  const auto run = [&](const WalkForwardControl& control) {
    return rsiWalkForward(m.workSeries, m.values, 1, 4000, {7, 12}, {60, 80}, {20, 40}, {}, control);
  };
  const std::int64_t grid = std::int64_t{6} * 21 * 21;
  std::vector<WalkForwardProgress> reports;
  WalkForwardControl watching;
  watching.progress = [&](const WalkForwardProgress& p) { reports.push_back(p); };
  const auto full = run(watching);
  ASSERT_FALSE(reports.empty());
  for (std::size_t r = 1; r < reports.size(); ++r) EXPECT_GE(reports[r].testsRun, reports[r - 1].testsRun);
  EXPECT_EQ(reports.back().windowsDone, 5);
  EXPECT_EQ(reports.back().testsRun, 5 * grid);
  EXPECT_EQ(reports.back().announcedTotal, 5 * grid);

  // Cancelled when the third window's search reports its end: that window is kept, no later one.
  std::atomic<bool> stop{false};
  WalkForwardControl cancelling;
  cancelling.cancel = &stop;
  cancelling.progress = [&](const WalkForwardProgress& p) {
    if (p.windowsDone == 2 && p.testsRun == 3 * grid) stop = true;
  };
  const auto stopped = run(cancelling);
  EXPECT_TRUE(stopped.cancelled);
  ASSERT_EQ(stopped.windows.size(), 3u);
  EXPECT_EQ(stopped.testsRun, 3 * grid);
  for (std::size_t w = 0; w < 3; ++w) EXPECT_EQ(stopped.windows[w].best, full.windows[w].best);
  const std::size_t kept = static_cast<std::size_t>(full.windows[3].span.outOfSampleFirst - full.equityFirstPosition);
  EXPECT_EQ(stopped.equity, std::vector<double>(full.equity.begin(), full.equity.begin() + kept));

  stop = true;
  const auto never = run(cancelling);
  EXPECT_TRUE(never.cancelled);
  EXPECT_TRUE(never.windows.empty());
  EXPECT_TRUE(never.equity.empty());
  EXPECT_FALSE(never.profitPerPositionRatio);
}

TEST(WalkForward, NothingToTryLeavesEveryWindowFlat) {
  const Market m = randomMarket(500, 9);
  const auto o = movingAverageWalkForward(m.workSeries, m.values, 1, 500, {5, 4}, {10, 35});
  ASSERT_EQ(o.windows.size(), 5u);
  EXPECT_EQ(o.announcedTotal, 0);
  for (const auto& w : o.windows) {
    EXPECT_FALSE(w.best);
    EXPECT_EQ(w.inSampleProfit, 0);
    EXPECT_TRUE(w.outOfSample.trades.empty());
    EXPECT_FALSE(w.profitPerPositionRatio);
  }
  EXPECT_EQ(o.equity, std::vector<double>(o.equity.size(), 0.0));
  EXPECT_FALSE(o.cancelled);
}

}  // namespace
}  // namespace orlenta
