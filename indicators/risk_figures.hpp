// The risk figures of a back-test report: what the run earns per trade and per bar, how much that
// varies, per unit of risk, how long it is in the market and under water, and year by year.
//
// The bar changes are d_k = equity_k − equity_(k−1) over the positions back-tested (the equity after
// costs, the one before the first position taken as 0), in price points of one unit.
//   mean        Σd / N over the N bars;
//   s           the sample standard deviation, √(Σ(d − mean)² / (N − 1));
//   Sharpe      mean / s, with no risk-free rate (the returns are points of one unit, not a yield);
//   Sortino     mean / the downside deviation √(Σ min(d, 0)² / N), the target being 0;
//   annualised  the per-bar ratio times √(periods per year), the mean times the periods per year.
// The per-trade figures are the mean and sample standard deviation of the closed trades' results
// after costs. Exposure is the share of the bars that end in a position; time under water the longest
// run of bars whose equity is below its running peak (the peak starting at the first bar, as for the
// maximum drawdown).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "indicators/backtest_report.hpp"

namespace orlenta {

struct TimeUnderWater {
  std::int64_t bars = 0;
  std::int32_t firstPosition = 0;  // the first bar under water
  std::int32_t lastPosition = 0;   // the last one
  bool recovered = false;          // the equity was back at its peak after it (false: still under at the end)
  bool operator==(const TimeUnderWater&) const = default;
};

// The bars of one calendar year (consecutive positions whose dates fall in it).
struct YearFigures {
  std::int64_t year = 0;
  std::int32_t firstPosition = 0;
  std::int32_t lastPosition = 0;
  std::int64_t trades = 0;   // closed trades whose exit falls in the year
  double profit = 0.0;       // change of the equity over the year's bars
  double buyAndHold = 0.0;   // change of the benchmark's equity
  double maxDrawdown = 0.0;  // deepest fall below a peak of the year (the peak starting at the equity the
                             // year starts from); 0 when none
};

struct RiskFigures {
  std::int64_t bars = 0;
  std::optional<double> returnPerTrade;  // none without a closed trade
  std::optional<double> tradeDeviation;  // none with fewer than two
  std::optional<double> returnPerBar;    // none without a bar
  std::optional<double> barDeviation;    // none with fewer than two bars
  std::optional<double> sharpePerBar;    // none when the deviation is missing or 0
  std::optional<double> sortinoPerBar;   // none when no bar loses
  std::optional<double> periodsPerYear;  // as given
  std::optional<double> returnPerYear;
  std::optional<double> sharpeAnnualised;
  std::optional<double> sortinoAnnualised;
  std::optional<double> exposure;                   // 0..1; none without a bar
  std::optional<TimeUnderWater> longestUnderWater;  // none when the equity never falls below its peak
  std::vector<YearFigures> years;                   // empty without dates
};

// The figures of a report. periodsPerYear (> 0) gives the annualised ones; dates, when not empty,
// are the day serials (day 0 is 30 December 1899) of positions 1, 2, ... up to at least the report's
// last position, and give the table of calendar years (none when a date is not a finite number).
RiskFigures riskFigures(const BacktestReport& report, std::optional<double> periodsPerYear = std::nullopt,
                        std::span<const double> dates = {});

}  // namespace orlenta
