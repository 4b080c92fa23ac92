#include "cli/cost_options.hpp"

#include <array>
#include <cmath>

#include "cli/option_numbers.hpp"

namespace orlenta::cli {

namespace {

constexpr std::array<std::string_view, 5> names{"--commission", "--slippage", "--objective", "--min-trades",
                                                "--periods-per-year"};

// A number of 0 or more.
bool toCost(std::string_view name, std::string_view text, double& out, std::string& error) {
  if (!toFloat(name, text, out, error)) return false;
  if (!(std::isfinite(out) && out >= 0.0)) {
    error = std::string(name) + ": '" + std::string(text) + "' is not a number of 0 or more";
    return false;
  }
  return true;
}

}  // namespace

bool isCostOption(std::string_view name) {
  for (const auto n : names) {
    if (n == name) return true;
  }
  return false;
}

bool applyCostOption(std::string_view name, std::string_view value, BatchOptions& o, std::string& error) {
  auto& settings = o.indicator.backtest;
  auto& costs = settings.objective.costs;
  if (name == "--commission") {
    const bool percent = value.ends_with('%');
    if (!toCost(name, percent ? value.substr(0, value.size() - 1) : value, costs.commission, error)) return false;
    costs.commissionInPercent = percent;
    return true;
  }
  if (name == "--slippage") return toCost(name, value, costs.slippage, error);
  if (name == "--objective") {
    const auto kind = objectiveFromName(value);
    if (!kind) {
      error = "--objective: '" + std::string(value) + "' is not profit, net, sharpe or factor";
      return false;
    }
    settings.objective.kind = *kind;
    return true;
  }
  if (name == "--min-trades") {
    std::int32_t trades = 0;
    if (!toInt(name, value, trades, error)) return false;
    if (trades < 0) {
      error = "--min-trades: the minimum number of trades must be 0 or more";
      return false;
    }
    settings.objective.minTrades = trades;
    return true;
  }
  double periods = 0.0;
  if (!toFloat(name, value, periods, error)) return false;
  if (!(std::isfinite(periods) && periods > 0.0)) {
    error = "--periods-per-year: '" + std::string(value) + "' is not a number above 0";
    return false;
  }
  settings.periodsPerYear = periods;
  return true;
}

std::optional<std::string> checkCostOptions(const BatchOptions& o) {
  const IndicatorOptions& ind = o.indicator;
  if (ind.search || ind.walkForward) return std::nullopt;
  if (ind.backtest.objective.kind != ObjectiveKind::profit)
    return "option '--objective' needs --search or --walk-forward";
  if (ind.backtest.objective.minTrades != 0) return "option '--min-trades' needs --search or --walk-forward";
  return std::nullopt;
}

}  // namespace orlenta::cli
