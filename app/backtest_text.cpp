#include "app/backtest_text.hpp"

#include <algorithm>

#include "app/text_table.hpp"
#include "toolkit/text/format.hpp"

namespace orlenta::app {

namespace {

constexpr const char* none = "none";

std::string amount(double value, const text::LocaleSettings& s) { return text::formatText("%.2f", {value}, s); }

std::string count(std::int64_t n) { return std::to_string(n); }

std::string positions(std::int32_t from, std::int32_t to) { return std::to_string(from) + " to " + std::to_string(to); }

std::string side(int direction) { return direction > 0 ? "long" : "short"; }

}  // namespace

std::vector<LabelledValue> backtestReportRows(const BacktestReport& r, const text::LocaleSettings& s) {
  std::vector<LabelledValue> rows;
  rows.push_back({"Trades", count(r.tradeCount())});
  rows.push_back({"Winners", count(r.winners)});
  rows.push_back({"Losers", count(r.losers)});
  rows.push_back({"Win Rate", r.winRate ? text::formatText("%.2f %%", {*r.winRate * 100.0}, s) : none});
  rows.push_back({"Gross Profit", amount(r.grossProfit, s)});
  rows.push_back({"Gross Loss", amount(r.grossLoss, s)});
  rows.push_back({"Profit Factor", r.profitFactor ? amount(*r.profitFactor, s) : none});
  rows.push_back({"Largest Win", amount(r.largestWin, s)});
  rows.push_back({"Largest Loss", amount(r.largestLoss, s)});
  rows.push_back({"Max Drawdown", r.maxDrawdown
                                      ? amount(r.maxDrawdown->depth, s) + " (positions " +
                                            positions(r.maxDrawdown->peakPosition, r.maxDrawdown->troughPosition) + ")"
                                      : none});
  rows.push_back({"Closed Trades Profit", amount(r.totalProfit, s)});
  if (r.openTrade) {
    const Trade& t = *r.openTrade;
    rows.push_back({"Open Position", side(t.direction) + " from " + std::to_string(t.entryPosition) + " at " +
                                         amount(t.entryPrice, s) + ", marked at " + amount(t.exitPrice, s) + " on " +
                                         std::to_string(t.exitPosition) + " : " + amount(t.result, s)});
  } else {
    rows.push_back({"Open Position", none});
  }
  return rows;
}

std::string backtestReportText(const BacktestReport& r, const text::LocaleSettings& s) {
  std::string out = "BACK-TEST REPORT : ";
  out += r.lastPosition < r.firstPosition ? std::string("no position")
                                          : "positions " + positions(r.firstPosition, r.lastPosition);
  if (!r.costs.none()) out += ", trade figures and drawdown after costs";
  out += '\n';
  const auto rows = backtestReportRows(r, s);
  std::size_t width = 0;
  for (const auto& row : rows) width = std::max(width, row.label.size());
  for (const auto& row : rows) out += row.label + std::string(width - row.label.size(), ' ') + " : " + row.value + '\n';
  return out;
}

template <class Combination>
std::vector<WalkForwardRow> walkForwardRows(const WalkForwardOutcome<Combination>& o, const text::LocaleSettings& s) {
  const auto ratio = [&](const std::optional<double>& v) { return v ? amount(*v, s) : std::string(none); };
  std::vector<WalkForwardRow> rows;
  std::int64_t trades = 0;
  for (std::size_t i = 0; i < o.windows.size(); ++i) {
    const auto& w = o.windows[i];
    trades += w.outOfSample.tradeCount();
    rows.push_back({std::to_string(i + 1), positions(w.span.inSampleFirst, w.span.inSampleLast),
                    positions(w.span.outOfSampleFirst, w.span.outOfSampleLast),
                    w.best ? combinationText(*w.best) : std::string(none), amount(w.inSampleProfit, s),
                    amount(w.outOfSample.netProfit, s), count(w.outOfSample.tradeCount()),
                    ratio(w.profitPerPositionRatio)});
  }
  rows.push_back({"Total", count(o.inSamplePositions), count(o.outOfSamplePositions), "", amount(o.inSampleProfit, s),
                  amount(o.outOfSampleProfit, s), count(trades), ratio(o.profitPerPositionRatio)});
  return rows;
}

template <class Combination>
std::string walkForwardText(const WalkForwardOutcome<Combination>& o, const WalkForwardOptions& options,
                            const text::LocaleSettings& s) {
  std::string out = "WALK-FORWARD : " + std::to_string(options.windows) +
                    (options.windows == 1 ? " window, " : " windows, ") + (options.anchored ? "anchored" : "rolling") +
                    ", in-sample " + text::formatText("%g", {options.inSamplePercent}, s) + " %\n";
  std::vector<std::vector<std::string>> table{{"Window", "In-Sample", "Out-of-Sample", "Parameters", "In-Sample Profit",
                                               "Out-of-Sample Profit", "Trades", "Ratio"}};
  for (const auto& r : walkForwardRows(o, s)) {
    table.push_back(
        {r.window, r.inSample, r.outOfSample, r.parameters, r.inSampleProfit, r.outOfSampleProfit, r.trades, r.ratio});
  }
  out += alignedTable(table, {true, false, false, true, false, false, false, false});
  if (o.cancelled) out += "Cancelled after " + std::to_string(o.windows.size()) + " windows\n";
  return out;
}

template std::vector<WalkForwardRow> walkForwardRows(const WalkForwardOutcome<MovingAverageLengths>&,
                                                     const text::LocaleSettings&);
template std::vector<WalkForwardRow> walkForwardRows(const WalkForwardOutcome<RsiParameters>&,
                                                     const text::LocaleSettings&);
template std::vector<WalkForwardRow> walkForwardRows(const WalkForwardOutcome<MacdLengths>&,
                                                     const text::LocaleSettings&);
template std::string walkForwardText(const WalkForwardOutcome<MovingAverageLengths>&, const WalkForwardOptions&,
                                     const text::LocaleSettings&);
template std::string walkForwardText(const WalkForwardOutcome<RsiParameters>&, const WalkForwardOptions&,
                                     const text::LocaleSettings&);
template std::string walkForwardText(const WalkForwardOutcome<MacdLengths>&, const WalkForwardOptions&,
                                     const text::LocaleSettings&);

}  // namespace orlenta::app
