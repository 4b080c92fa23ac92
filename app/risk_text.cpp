#include "app/risk_text.hpp"

#include <algorithm>

#include "app/text_table.hpp"
#include "toolkit/text/format.hpp"
#include "toolkit/text/number_format.hpp"

namespace orlenta::app {

namespace {

constexpr const char* none = "none";

std::string amount(double value, const text::LocaleSettings& s) { return text::formatText("%.2f", {value}, s); }
std::string ratio(double value, const text::LocaleSettings& s) { return text::formatText("%.4f", {value}, s); }

template <class Format>
std::string optional(const std::optional<double>& value, Format format) {
  return value ? format(*value) : std::string(none);
}

std::string lines(const std::vector<LabelledValue>& rows) {
  std::size_t width = 0;
  for (const auto& row : rows) width = std::max(width, row.label.size());
  std::string out;
  for (const auto& row : rows) out += row.label + std::string(width - row.label.size(), ' ') + " : " + row.value + '\n';
  return out;
}

}  // namespace

std::string costsHeading(const TradingCosts& c, const text::LocaleSettings& s) {
  const std::string commission =
      c.commissionInPercent ? amount(c.commission, s) + " % of the price traded" : amount(c.commission, s) + " points";
  return "COSTS : commission " + commission + " and slippage " + amount(c.slippage, s) +
         " points per side; a closed trade pays two sides, a reversal two, the open position its entry side";
}

std::vector<LabelledValue> costRows(const BacktestReport& r, const text::LocaleSettings& s) {
  std::vector<LabelledValue> rows;
  rows.push_back({"Closed Trades Profit before Costs", amount(r.totalProfit, s)});
  rows.push_back({"Costs of Closed Trades", amount(r.totalCosts, s)});
  rows.push_back({"Net Closed Trades Profit", amount(r.netProfit, s)});
  rows.push_back({"Open Position after its Entry Side",
                  r.openTrade ? amount(r.openTrade->net(), s) + " (entry side " + amount(r.openTrade->costs, s) + ")"
                              : std::string(none)});
  return rows;
}

std::string benchmarkHeading(const BacktestReport& r) {
  if (r.lastPosition < r.firstPosition) return "BENCHMARK : buy and hold, no position";
  return "BENCHMARK : buy and hold over positions " + std::to_string(r.firstPosition) + " to " +
         std::to_string(r.lastPosition);
}

std::vector<LabelledValue> benchmarkRows(const BacktestReport& r, const text::LocaleSettings& s) {
  if (!r.benchmark) return {{"Buy and Hold", none}};
  const Trade& b = *r.benchmark;
  return {{"Bought at", amount(b.entryPrice, s) + " on " + std::to_string(b.entryPosition)},
          {"Marked at", amount(b.exitPrice, s) + " on " + std::to_string(b.exitPosition)},
          {"Buy and Hold before Costs", amount(b.result, s)},
          {"Entry Side", amount(b.costs, s)},
          {"Buy and Hold after Costs", amount(b.net(), s)},
          {"Strategy less Buy and Hold", amount(r.netProfit + (r.openTrade ? r.openTrade->net() : 0.0) - b.net(), s)}};
}

std::string riskHeading() {
  return "RISK FIGURES : d = the change of the equity after costs at each bar back-tested; standard deviations "
         "of the sample (n - 1); Sharpe = mean(d) / standard deviation, Sortino = mean(d) / downside deviation "
         "(square root of the sum of min(d, 0)^2 over n bars, target 0); no risk-free rate; annualised: "
         "ratio x square root of the periods per year, return x periods per year";
}

std::vector<LabelledValue> riskRows(const RiskFigures& f, const std::optional<PeriodsPerYear>& periods,
                                    const text::LocaleSettings& s) {
  const auto money = [&](double v) { return amount(v, s); };
  const auto figure = [&](double v) { return ratio(v, s); };
  std::vector<LabelledValue> rows;
  rows.push_back({"Bars", std::to_string(f.bars)});
  rows.push_back({"Return per Trade", optional(f.returnPerTrade, money)});
  rows.push_back({"Standard Deviation per Trade", optional(f.tradeDeviation, money)});
  rows.push_back({"Return per Bar", optional(f.returnPerBar, figure)});
  rows.push_back({"Standard Deviation per Bar", optional(f.barDeviation, figure)});
  rows.push_back({"Sharpe Ratio per Bar", optional(f.sharpePerBar, figure)});
  rows.push_back({"Sortino Ratio per Bar", optional(f.sortinoPerBar, figure)});
  rows.push_back({"Periods per Year", periods ? text::formatGeneral(periods->value, s) + " (" + periods->source + ")"
                                              : std::string("none (no regular dates: give periods per year)")});
  rows.push_back({"Return per Year", optional(f.returnPerYear, money)});
  rows.push_back({"Sharpe Ratio Annualised", optional(f.sharpeAnnualised, figure)});
  rows.push_back({"Sortino Ratio Annualised", optional(f.sortinoAnnualised, figure)});
  rows.push_back(
      {"Exposure", optional(f.exposure, [&](double v) { return text::formatText("%.2f %%", {v * 100.0}, s); })});
  if (const auto& u = f.longestUnderWater) {
    rows.push_back({"Longest Time under Water",
                    std::to_string(u->bars) + " bars (positions " + std::to_string(u->firstPosition) + " to " +
                        std::to_string(u->lastPosition) + (u->recovered ? ", recovered)" : ", not recovered)")});
  } else {
    rows.push_back({"Longest Time under Water", none});
  }
  return rows;
}

std::vector<std::vector<std::string>> yearRows(const RiskFigures& f, const text::LocaleSettings& s) {
  std::vector<std::vector<std::string>> rows;
  if (f.years.empty()) return rows;
  rows.push_back({"Year", "Positions", "Trades", "Profit", "Buy and Hold", "Max Drawdown"});
  for (const YearFigures& y : f.years) {
    rows.push_back({std::to_string(y.year), std::to_string(y.firstPosition) + " to " + std::to_string(y.lastPosition),
                    std::to_string(y.trades), amount(y.profit, s), amount(y.buyAndHold, s), amount(y.maxDrawdown, s)});
  }
  return rows;
}

std::string walkForwardObjectiveText(const SearchObjective& objective, const text::LocaleSettings& s) {
  if (objective == SearchObjective{}) return {};
  std::string out = "In-sample objective : " + std::string(objectiveTitle(objective.kind));
  out += objective.kind == ObjectiveKind::profit ? " before costs" : " after costs";
  if (objective.minTrades > 0) out += ", at least " + std::to_string(objective.minTrades) + " closed trades";
  out += '\n';
  if (!objective.costs.none()) {
    out += costsHeading(objective.costs, s);
    out += "; the profits are after costs\n";
  }
  return out;
}

std::string backtestDetailsText(const BacktestReport& r, const RiskFigures& f,
                                const std::optional<PeriodsPerYear>& periods, const text::LocaleSettings& s) {
  std::string out;
  const auto section = [&](const std::string& heading, const std::string& body) {
    out += '\n';
    out += heading;
    out += '\n';
    out += body;
  };
  section(costsHeading(r.costs, s), lines(costRows(r, s)));
  section(benchmarkHeading(r), lines(benchmarkRows(r, s)));
  section(riskHeading(), lines(riskRows(f, periods, s)));
  if (const auto years = yearRows(f, s); !years.empty())
    section("YEARS", alignedTable(years, {true, false, false, false, false, false}));
  return out;
}

}  // namespace orlenta::app
