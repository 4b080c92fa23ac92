// The texts of a back-test report and of a walk-forward: rows of a label and a value (or of
// columns) for a window's table, and the same joined into lines for a report area or a terminal.
#pragma once

#include <string>
#include <vector>

#include "app/indicators.hpp"
#include "indicators/backtest_report.hpp"
#include "indicators/search_types.hpp"
#include "indicators/walk_forward.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::app {

struct LabelledValue {
  std::string label;
  std::string value;
};

// Trades, winners and losers, win rate, gross profit and loss, profit factor, largest win and
// loss, maximum drawdown with its positions, the total of the closed trades, and the open position
// apart. Amounts as the chart titles write profits; "none" where a figure has no value.
std::vector<LabelledValue> backtestReportRows(const BacktestReport& report, const text::LocaleSettings& locale);

// A heading line with the positions back-tested, then one line per row ("Label : value"), each
// ending in "\n".
std::string backtestReportText(const BacktestReport& report, const text::LocaleSettings& locale);

// The parameters of a combination as the dialog's boxes read, separated by commas ("10,30").
template <class Combination>
std::string combinationText(const Combination& combination) {
  const auto& indicator = indicatorOf<Combination>();
  std::string out;
  for (std::size_t i = 0; i < indicator.parameterCount; ++i) {
    if (i > 0) out += ',';
    out += std::to_string(indicator.value(combination, i));
  }
  return out;
}

// One row per window, then the totals: the window number ("Total" for the totals), the in-sample
// and out-of-sample positions, the parameters chosen ("none" when no profit beat the start), the
// in-sample and out-of-sample profits, the out-of-sample closed trades and the ratio of profits per
// position ("none" when the in-sample profit is 0).
struct WalkForwardRow {
  std::string window;
  std::string inSample;
  std::string outOfSample;
  std::string parameters;
  std::string inSampleProfit;
  std::string outOfSampleProfit;
  std::string trades;
  std::string ratio;
};

template <class Combination>
std::vector<WalkForwardRow> walkForwardRows(const WalkForwardOutcome<Combination>& outcome,
                                            const text::LocaleSettings& locale);

// A heading line (windows, rolling or anchored, in-sample share), the column headings, the rows
// and the totals row, in aligned columns, each line ending in "\n"; a last line says so when the
// walk-forward was cancelled before its last window.
template <class Combination>
std::string walkForwardText(const WalkForwardOutcome<Combination>& outcome, const WalkForwardOptions& options,
                            const text::LocaleSettings& locale);

}  // namespace orlenta::app
