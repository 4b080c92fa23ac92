// The texts of a back-test report's costs, benchmark and risk figures: rows of a label and a value
// for a window's table, the calendar years as table rows, and all of it as lines for a report area
// or a terminal, after the report's own lines (backtest_text.hpp).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/backtest_settings.hpp"
#include "app/backtest_text.hpp"
#include "indicators/backtest_report.hpp"
#include "indicators/risk_figures.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::app {

// "COSTS : commission 1.00 points and slippage 0.50 points per side" (or "... 0.10 % of the price
// traded ..."), then what a closed trade and the open position pay.
std::string costsHeading(const TradingCosts& costs, const text::LocaleSettings& locale);
// The closed trades' profit before costs, their costs, their net profit and the open position after
// its entry side.
std::vector<LabelledValue> costRows(const BacktestReport& report, const text::LocaleSettings& locale);

// "BENCHMARK : buy and hold over positions F to L".
std::string benchmarkHeading(const BacktestReport& report);
// Bought at, marked at, the profit before costs, the entry side, the net; "none" without a position.
std::vector<LabelledValue> benchmarkRows(const BacktestReport& report, const text::LocaleSettings& locale);

// The formulas of the risk figures: which changes, which standard deviation, no risk-free rate.
std::string riskHeading();
// Bars, return and standard deviation per trade and per bar, Sharpe and Sortino per bar and
// annualised, periods per year with their source, exposure and the longest time under water.
std::vector<LabelledValue> riskRows(const RiskFigures& risk, const std::optional<PeriodsPerYear>& periods,
                                    const text::LocaleSettings& locale);

// The table of calendar years: a heading row, then one row per year (none without dates).
std::vector<std::vector<std::string>> yearRows(const RiskFigures& risk, const text::LocaleSettings& locale);

// What a walk-forward's in-sample searches maximised and the costs its trades paid, as lines after
// its table; "" for the default (the profit before costs, no costs, no minimum of trades).
std::string walkForwardObjectiveText(const SearchObjective& objective, const text::LocaleSettings& locale);

// The sections above as lines, each section after an empty line, each line ending in "\n".
std::string backtestDetailsText(const BacktestReport& report, const RiskFigures& risk,
                                const std::optional<PeriodsPerYear>& periods, const text::LocaleSettings& locale);

}  // namespace orlenta::app
