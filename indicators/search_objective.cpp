#include "indicators/search_objective.hpp"

#include <array>
#include <utility>

namespace orlenta {
namespace {

constexpr std::array<std::pair<ObjectiveKind, std::string_view>, 4> names{{
    {ObjectiveKind::profit, "profit"},
    {ObjectiveKind::net, "net"},
    {ObjectiveKind::sharpe, "sharpe"},
    {ObjectiveKind::factor, "factor"},
}};

}  // namespace

std::string_view objectiveName(ObjectiveKind kind) {
  for (const auto& [k, name] : names)
    if (k == kind) return name;
  return {};
}

std::optional<ObjectiveKind> objectiveFromName(std::string_view name) {
  for (const auto& [k, n] : names)
    if (n == name) return k;
  return std::nullopt;
}

std::string_view objectiveTitle(ObjectiveKind kind) {
  switch (kind) {
    case ObjectiveKind::profit:
      return "Profit";
    case ObjectiveKind::net:
      return "Net Profit";
    case ObjectiveKind::sharpe:
      return "Sharpe Ratio per Bar";
    case ObjectiveKind::factor:
      return "Profit Factor";
  }
  return {};
}

void checkSearchObjective(const SearchObjective& objective) {
  checkTradingCosts(objective.costs);
  requireAtLeast(objective.minTrades, 0, "Minimum number of trades");
}

}  // namespace orlenta
