#include "indicators/searches.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "indicators/testing/reference_searches.hpp"
#include "numeric/invalid_argument.hpp"
#include "tests/indicators/series_helpers.hpp"

namespace orlenta {
namespace {

using ::testing::HasSubstr;

template <class Combination>
void expectSameOutcome(const SearchOutcome<Combination>& fast, const SearchOutcome<Combination>& reference) {
  EXPECT_EQ(fast.best, reference.best);
  EXPECT_TRUE(testing::sameBits(fast.bestProfit, reference.bestProfit))
      << fast.bestProfit << " vs " << reference.bestProfit;
  EXPECT_EQ(fast.testsRun, reference.testsRun);
  EXPECT_EQ(fast.announcedTotal, reference.announcedTotal);
  EXPECT_EQ(fast.cancelled, reference.cancelled);
}

struct Market {
  RealVector workSeries;
  RealVector values;
  std::int32_t nobs;
};

// A random walk charted, and the prices it came from (a different series, as after a transformation).
Market randomMarket(std::int32_t n, std::uint64_t seed) {
  Market m{testing::randomWalk(n, seed), testing::randomWalk(n, seed + 100, 50.0), n};
  return m;
}

Market constantMarket(std::int32_t n) { return {testing::filled(n, 5.0), testing::filled(n, 5.0), n}; }

// Alternates 0, 1, 0, 1 so that every rule reverses at every step, at prices that lose 1e7 each time.
Market losingMarket(std::int32_t n, bool longOnHigh) {
  Market m{testing::filled(n, 0.0), testing::filled(n, 0.0), n};
  for (std::int32_t i = 1; i <= n; ++i) {
    const bool high = i % 2 == 0;
    m.workSeries[i] = high ? 1.0 : 0.0;
    m.values[i] = high == longOnHigh ? 1e7 : 0.0;
  }
  return m;
}

const IntRange empty{5, 4};

TEST(MovingAverageSearch, MatchesTheReference) {
  struct Case {
    const char* name;
    Market market;
    IntRange first, second;
    std::int64_t budget;
  };
  const std::int64_t plenty = std::int64_t{1} << 30;
  Case cases[] = {
      {"defaults on a walk", randomMarket(700, 1), {5, 25}, {10, 35}, plenty},
      {"tiles of two lines", randomMarket(300, 2), {1, 12}, {3, 17}, 1},
      {"lengths beyond nobs", randomMarket(40, 3), {30, 50}, {35, 60}, plenty},
      {"several blocks of positions", randomMarket(40000, 8), {5, 8}, {9, 12}, plenty},
      {"all lengths beyond nobs", randomMarket(20, 4), {30, 31}, {1, 3}, plenty},
      {"constant series ties", constantMarket(200), {5, 25}, {10, 35}, plenty},
      {"equal lengths", randomMarket(300, 5), {10, 10}, {10, 10}, plenty},
      {"inverted first range", randomMarket(100, 6), empty, {10, 35}, plenty},
      {"inverted second range", randomMarket(100, 6), {5, 25}, empty, plenty},
      {"every profit at or below -999999", losingMarket(60, true), {1, 1}, {2, 5}, plenty},
      {"no points", randomMarket(1, 7), {1, 2}, {1, 2}, plenty},
  };
  cases[10].market.nobs = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& m = c.market;
    const auto reference = referenceMovingAverageSearch(m.workSeries, m.values, m.nobs, c.first, c.second);
    for (const int threads : {1, 3, 0}) {
      SearchControl<MovingAverageLengths> control;
      control.threads = threads;
      control.memoryBudgetBytes = c.budget;
      expectSameOutcome(movingAverageSearch(m.workSeries, m.values, m.nobs, c.first, c.second, control), reference);
    }
  }
}

TEST(MovingAverageSearch, AdversarialCasesGiveWhatTheLoopsGive) {
  const Market constant = constantMarket(200);
  const auto tie = movingAverageSearch(constant.workSeries, constant.values, 200, {5, 25}, {10, 35});
  EXPECT_EQ(tie.best, (MovingAverageLengths{5, 10}));
  EXPECT_EQ(tie.bestProfit, 0.0);
  EXPECT_EQ(tie.testsRun, 546);
  EXPECT_EQ(tie.announcedTotal, 546);

  const Market losing = losingMarket(60, true);
  const auto none = movingAverageSearch(losing.workSeries, losing.values, 60, {1, 1}, {2, 5});
  EXPECT_FALSE(none.best);
  EXPECT_EQ(none.bestProfit, searchStartProfit);
  EXPECT_EQ(none.testsRun, 4);

  const auto nothing = movingAverageSearch(losing.workSeries, losing.values, 60, {5, 25}, {35, 10});
  EXPECT_FALSE(nothing.best);
  EXPECT_EQ(nothing.testsRun, 0);
  EXPECT_EQ(nothing.announcedTotal, 0);
}

TEST(RsiSearch, MatchesTheReference) {
  struct Case {
    const char* name;
    Market market;
    IntRange length, top, bottom;
    std::int64_t budget;
  };
  const std::int64_t plenty = std::int64_t{1} << 30;
  Case cases[] = {
      {"defaults on a walk", randomMarket(300, 11), {7, 18}, {60, 90}, {10, 40}, plenty},
      {"one line and 25 tests at a time", randomMarket(200, 12), {2, 6}, {50, 52}, {48, 50}, 1600},
      {"several blocks of positions", randomMarket(20000, 17), {2, 4}, {60, 65}, {30, 35}, plenty},
      {"crossed levels", randomMarket(200, 13), {3, 5}, {20, 40}, {30, 80}, plenty},
      {"bottoms over several tasks", randomMarket(150, 14), {2, 3}, {70, 71}, {0, 100}, plenty},
      {"constant series ties", constantMarket(100), {7, 18}, {60, 90}, {10, 40}, plenty},
      {"length n", randomMarket(50, 15), {49, 50}, {60, 70}, {30, 40}, plenty},
      {"inverted levels", randomMarket(100, 16), {7, 18}, {90, 60}, {10, 40}, plenty},
      {"inverted lengths", randomMarket(100, 16), {18, 7}, {60, 90}, {10, 40}, plenty},
      {"every profit at or below -999999", losingMarket(60, false), {2, 2}, {60, 61}, {39, 40}, plenty},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& m = c.market;
    const auto reference = referenceRsiSearch(m.workSeries, m.values, m.nobs, c.length, c.top, c.bottom);
    for (const int threads : {1, 4, 0}) {
      SearchControl<RsiParameters> control;
      control.threads = threads;
      control.memoryBudgetBytes = c.budget;
      expectSameOutcome(rsiSearch(m.workSeries, m.values, m.nobs, c.length, c.top, c.bottom, control), reference);
    }
  }
}

TEST(RsiSearch, AdversarialCasesGiveWhatTheLoopsGive) {
  const Market losing = losingMarket(60, false);
  const auto none = rsiSearch(losing.workSeries, losing.values, 60, {2, 2}, {60, 61}, {39, 40});
  EXPECT_FALSE(none.best);
  EXPECT_EQ(none.testsRun, 4);
  const Market constant = constantMarket(100);
  const auto tie = rsiSearch(constant.workSeries, constant.values, 100, {7, 18}, {60, 90}, {10, 40});
  EXPECT_EQ(tie.best, (RsiParameters{7, 60, 10}));
  EXPECT_EQ(tie.testsRun, 11532);
}

TEST(MacdSearch, MatchesTheReference) {
  struct Case {
    const char* name;
    Market market;
    IntRange first, second, envelope;
  };
  Case cases[] = {
      {"defaults on a walk", randomMarket(250, 21), {5, 20}, {10, 30}, {7, 20}},
      {"envelopes over several tasks", randomMarket(2000, 22), {3, 4}, {9, 10}, {1, 40}},
      {"equal lengths", randomMarket(200, 23), {12, 12}, {12, 12}, {5, 6}},
      {"constant series ties", constantMarket(200), {5, 20}, {10, 30}, {7, 9}},
      {"one point", randomMarket(1, 24), {5, 6}, {10, 11}, {7, 8}},
      {"inverted envelopes", randomMarket(100, 25), {5, 20}, {10, 30}, {20, 7}},
      {"every profit at or below -999999", losingMarket(80, true), {1, 1}, {3, 4}, {1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& m = c.market;
    const auto reference = referenceMacdSearch(m.workSeries, m.values, m.nobs, c.first, c.second, c.envelope);
    for (const int threads : {1, 5, 0}) {
      SearchControl<MacdLengths> control;
      control.threads = threads;
      expectSameOutcome(macdSearch(m.workSeries, m.values, m.nobs, c.first, c.second, c.envelope, control), reference);
    }
  }
}

TEST(MacdSearch, AnnouncedTotalNeitherOverflowsNorCountsInvertedRanges) {
  const Market m = randomMarket(50, 31);
  const std::atomic<bool> stop{true};
  SearchControl<MacdLengths> control;
  control.cancel = &stop;
  struct Case {
    IntRange first, second, envelope;
    std::int64_t total;
  };
  const Case cases[] = {
      {{5, 20}, {10, 30}, {7, 20}, 4704},
      {{1, 2000000}, {1, 2000000}, {1, 1}, 4000000000000},
      {{20, 5}, {30, 10}, {7, 20}, 0},  // two inverted ranges: the old product was +336
      {{20, 5}, {10, 30}, {7, 20}, 0},
  };
  for (const auto& c : cases) {
    const auto fast = macdSearch(m.workSeries, m.values, 50, c.first, c.second, c.envelope, control);
    const auto reference = referenceMacdSearch(m.workSeries, m.values, 50, c.first, c.second, c.envelope, control);
    EXPECT_EQ(fast.announcedTotal, c.total);
    EXPECT_EQ(reference.announcedTotal, c.total);
    EXPECT_EQ(fast.testsRun, 0);
    EXPECT_EQ(fast.cancelled, c.total > 0);
    EXPECT_FALSE(fast.best);
  }
}

TEST(Searches, NonEmptyRangesAreCheckedBeforeComputing) {
  const Market m = randomMarket(30, 41);
  const auto refusal = [](const std::function<void()>& call) {
    try {
      call();
    } catch (const InvalidArgument& e) {
      return std::string(e.what());
    }
    return std::string("not refused");
  };
  const struct {
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {[&] {
         movingAverageSearch(m.workSeries, m.values, 30, {0, 5}, {10, 35});
       },
       "First moving average length must be at least 1"},
      {[&] {
         referenceMovingAverageSearch(m.workSeries, m.values, 30, {5, 6}, {-1, 35});
       },
       "Second moving average length"},
      {[&] {
         rsiSearch(m.workSeries, m.values, 30, {1, 18}, {60, 90}, {10, 40});
       },
       "RSI length must be between 2 and 30"},
      {[&] {
         referenceRsiSearch(m.workSeries, m.values, 30, {7, 31}, {60, 90}, {10, 40});
       },
       "(got 31)"},
      {[&] {
         macdSearch(m.workSeries, m.values, 30, {5, 20}, {10, 30}, {0, 20});
       },
       "Envelope length must be at least 1"},
      {[&] {
         macdSearch(m.workSeries, m.values, 31, {5, 20}, {10, 30}, {7, 20});
       },
       "Series"},
  };
  for (const auto& c : cases) EXPECT_THAT(refusal(c.call), HasSubstr(c.message));
  // An inverted range is valid, whatever its bounds.
  EXPECT_EQ(movingAverageSearch(m.workSeries, m.values, 30, {0, -5}, {10, 35}).testsRun, 0);
  EXPECT_EQ(rsiSearch(m.workSeries, m.values, 30, {100, 1}, {60, 90}, {10, 40}).testsRun, 0);
}

TEST(Searches, ProgressEndsWithTheOutcomeAndCancelStopsEarly) {
  const Market m = randomMarket(400, 51);
  std::vector<SearchOutcome<MovingAverageLengths>> reports;
  SearchControl<MovingAverageLengths> control;
  control.progress = [&](const SearchOutcome<MovingAverageLengths>& o) { reports.push_back(o); };
  const auto outcome = movingAverageSearch(m.workSeries, m.values, 400, {5, 25}, {10, 35}, control);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().testsRun, 546);
  EXPECT_EQ(reports.back().best, outcome.best);
  EXPECT_FALSE(outcome.cancelled);

  // The reference reports every test; cancelling from the callback stops it at once.
  std::atomic<bool> stop{false};
  SearchControl<MacdLengths> cancelling;
  cancelling.cancel = &stop;
  std::int64_t calls = 0;
  cancelling.progress = [&](const SearchOutcome<MacdLengths>& o) {
    ++calls;
    if (o.testsRun == 10) stop = true;
  };
  const auto stopped = referenceMacdSearch(m.workSeries, m.values, 400, {5, 20}, {10, 30}, {7, 20}, cancelling);
  EXPECT_TRUE(stopped.cancelled);
  EXPECT_EQ(stopped.testsRun, 10);
  EXPECT_EQ(calls, 11);
  EXPECT_EQ(stopped.announcedTotal, 4704);
}

}  // namespace
}  // namespace orlenta
