/*
 * Turns the equity curve and closed trades of a back-test into risk figures. riskFigures runs
 * moments over the trade results and again over the bar-to-bar equity changes, builds the per-bar
 * ratios from the second, then scales them to a year. The scans for time under water and for
 * calendar years walk the same equity, where element k belongs to position firstPosition + k. A
 * ratio or mean that cannot be formed stays an empty optional, which later steps test before using
 * it.
 */
#include "indicators/risk_figures.hpp"

#include <algorithm>
#include <cmath>

#include "toolkit/text/civil_date.hpp"

namespace orlenta {
namespace {

// Both fields are empty for no values, and the deviation alone for a single one.
struct Moments {
  std::optional<double> mean;
  std::optional<double> deviation;
};

// The mean and the sample standard deviation (two passes).
template <class Values>
Moments moments(const Values& values, std::size_t n) {
  Moments m;
  if (n == 0) return m;
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) sum += values(i);
  const double mean = sum / static_cast<double>(n);
  m.mean = mean;
  if (n < 2) return m;
  // Needs the finished mean, hence the second pass. Values 1 and 3 give mean 2, squares 2 and
  // deviation √(2 / 1).
  double squares = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double d = values(i) - mean;
    squares += d * d;
  }
  m.deviation = std::sqrt(squares / static_cast<double>(n - 1));
  return m;
}

// The longest run of bars below the running peak.
std::optional<TimeUnderWater> longestUnderWater(const BacktestReport& r) {
  std::optional<TimeUnderWater> longest;
  double peak = 0.0;
  std::int64_t runStart = -1;
  const auto count = static_cast<std::int64_t>(r.equity.size());
  // end is the index just after the run. Equity 5, 3, 4, 6 starts a run at 1 and ends it at 3, so
  // 2 bars. The strict comparison keeps the earlier of two equally long runs.
  const auto endRun = [&](std::int64_t end, bool recovered) {
    const std::int64_t bars = end - runStart;
    if (!longest || bars > longest->bars)
      longest = TimeUnderWater{bars, static_cast<std::int32_t>(r.firstPosition + runStart),
                               static_cast<std::int32_t>(r.firstPosition + end - 1), recovered};
    runStart = -1;
  };
  for (std::int64_t k = 0; k < count; ++k) {
    const double e = r.equity[static_cast<std::size_t>(k)];
    // The first bar sets the peak even when its equity is negative, and merely equalling the peak
    // ends a run.
    if (k == 0 || e >= peak) {
      if (runStart >= 0) endRun(k, true);
      peak = e;
    } else if (runStart < 0) {
      runStart = k;
    }
  }
  if (runStart >= 0) endRun(count, false);
  return longest;
}

// Positions count from 1, so 0 can stand for no entry.
std::int32_t firstEntry(const BacktestReport& r) {
  if (!r.trades.empty()) return r.trades.front().entryPosition;
  if (r.openTrade) return r.openTrade->entryPosition;
  return 0;
}

std::vector<YearFigures> yearTable(const BacktestReport& r, std::span<const double> dates) {
  std::vector<YearFigures> years;
  const std::int64_t count = static_cast<std::int64_t>(r.equity.size());
  if (dates.empty() || count == 0 || static_cast<std::int64_t>(dates.size()) < r.lastPosition) return years;
  const auto dateAt = [&](std::int64_t k) { return dates[static_cast<std::size_t>(r.firstPosition - 1 + k)]; };
  // Checked before any year is taken: one bad date gives an empty table, not a partial one, and
  // the bound keeps the cast to an integer in range.
  for (std::int64_t k = 0; k < count; ++k) {
    if (!std::isfinite(dateAt(k)) || std::fabs(dateAt(k)) > 1e10) return years;
  }
  const auto yearOf = [&](std::int64_t k) {
    return text::civilDateOfSerial(static_cast<std::int64_t>(std::floor(dateAt(k)))).year;
  };
  const auto equityAt = [&](std::int64_t k) { return r.equity[static_cast<std::size_t>(k)]; };
  const bool benchmark = static_cast<std::int64_t>(r.benchmarkEquity.size()) == count;
  std::size_t trade = 0;
  std::int64_t k = 0;
  while (k < count) {
    YearFigures y;
    y.year = yearOf(k);
    const std::int64_t from = k;
    while (k < count && yearOf(k) == y.year) ++k;
    y.firstPosition = static_cast<std::int32_t>(r.firstPosition + from);
    y.lastPosition = static_cast<std::int32_t>(r.firstPosition + k - 1);
    // Starting from the previous year's last equity makes the yearly profits add up to the final
    // equity: 2, 5 | 4, 9 gives 5 and 4, together 9.
    const double start = from == 0 ? 0.0 : equityAt(from - 1);
    y.profit = equityAt(k - 1) - start;
    if (benchmark) {
      const double benchmarkStart = from == 0 ? 0.0 : r.benchmarkEquity[static_cast<std::size_t>(from - 1)];
      y.buyAndHold = r.benchmarkEquity[static_cast<std::size_t>(k - 1)] - benchmarkStart;
    }
    // In the first year a loss on the opening bar is no drawdown; a later year's opening loss is,
    // measured from the equity carried in.
    double peak = from == 0 ? equityAt(0) : start;
    for (std::int64_t j = from; j < k; ++j) {
      peak = std::max(peak, equityAt(j));
      y.maxDrawdown = std::max(y.maxDrawdown, peak - equityAt(j));
    }
    // The trade index carries over from year to year, so this relies on trades being in order of
    // exit.
    while (trade < r.trades.size() && r.trades[trade].exitPosition <= y.lastPosition) {
      if (r.trades[trade].exitPosition >= y.firstPosition) ++y.trades;
      ++trade;
    }
    years.push_back(y);
  }
  return years;
}

}  // namespace

RiskFigures riskFigures(const BacktestReport& r, std::optional<double> periodsPerYear, std::span<const double> dates) {
  RiskFigures f;
  const std::size_t n = r.equity.size();
  f.bars = static_cast<std::int64_t>(n);

  const Moments trades = moments([&](std::size_t i) { return r.trades[i].net(); }, r.trades.size());
  f.returnPerTrade = trades.mean;
  f.tradeDeviation = trades.deviation;

  const auto change = [&](std::size_t k) { return r.equity[k] - (k == 0 ? 0.0 : r.equity[k - 1]); };
  const Moments bars = moments(change, n);
  f.returnPerBar = bars.mean;
  f.barDeviation = bars.deviation;
  if (bars.mean && bars.deviation && *bars.deviation > 0.0) f.sharpePerBar = *bars.mean / *bars.deviation;
  if (n > 0) {
    double downside = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
      // Gains count as 0 but stay in the divisor n: changes 3, -2, 1, 2 give √(4 / 4) = 1 and,
      // with mean 1, a ratio of 1.
      const double d = std::min(change(k), 0.0);
      downside += d * d;
    }
    const double deviation = std::sqrt(downside / static_cast<double>(n));
    if (deviation > 0.0) f.sortinoPerBar = *bars.mean / deviation;
  }

  if (periodsPerYear && *periodsPerYear > 0.0 && std::isfinite(*periodsPerYear)) {
    f.periodsPerYear = periodsPerYear;
    const double root = std::sqrt(*periodsPerYear);
    if (f.returnPerBar) f.returnPerYear = *f.returnPerBar * *periodsPerYear;
    if (f.sharpePerBar) f.sharpeAnnualised = *f.sharpePerBar * root;
    if (f.sortinoPerBar) f.sortinoAnnualised = *f.sortinoPerBar * root;
  }

  if (n > 0) {
    // Counts from the first entry through the last position without a gap: entry 14 in positions
    // 11 to 20 gives 7 / 10.
    const std::int32_t entry = firstEntry(r);
    const std::int64_t inMarket = entry == 0 ? 0 : static_cast<std::int64_t>(r.lastPosition) - entry + 1;
    f.exposure = static_cast<double>(inMarket) / static_cast<double>(n);
  }
  f.longestUnderWater = longestUnderWater(r);
  f.years = yearTable(r, dates);
  return f;
}

}  // namespace orlenta
