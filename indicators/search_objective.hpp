// What a parameter search maximises, and what it takes for a combination to compete.
//
// profit  the closed trades' profit before costs ("PAST PROFIT"), the default;
// net     the closed trades' profit after costs;
// sharpe  the per-bar Sharpe ratio of the equity after costs: the mean change of the equity per bar
//         back-tested over its sample standard deviation (n - 1), no risk-free rate;
// factor  the profit factor after costs: the winning closed trades' sum over the losing ones' (a run
//         with winners and no loser has an infinite factor).
// A combination with fewer closed trades than minTrades, or whose figure is undefined (a Sharpe ratio
// of fewer than two bars or of a flat equity, a factor without a winning or losing trade), does not
// compete. Ties go, as always, to the combination met first in loop order.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "indicators/trading_costs.hpp"

namespace orlenta {

enum class ObjectiveKind { profit, net, sharpe, factor };

struct SearchObjective {
  ObjectiveKind kind = ObjectiveKind::profit;
  std::int64_t minTrades = 0;
  TradingCosts costs;  // paid by the net, sharpe and factor objectives (and by every report)

  // The dialogs' own search: the profit before costs, with no minimum of trades.
  [[nodiscard]] bool plainProfit() const { return kind == ObjectiveKind::profit && minTrades <= 0; }
  bool operator==(const SearchObjective&) const = default;
};

// "profit", "net", "sharpe", "factor".
std::string_view objectiveName(ObjectiveKind kind);
std::optional<ObjectiveKind> objectiveFromName(std::string_view name);
// What the objective's figure is, for a report: "Profit", "Net Profit", "Sharpe Ratio per Bar", "Profit Factor".
std::string_view objectiveTitle(ObjectiveKind kind);

// Refuses invalid costs and a negative minimum of trades.
void checkSearchObjective(const SearchObjective& objective);

}  // namespace orlenta
