#include "app/ui/dialogs/last_graph.hpp"

#include <algorithm>

namespace orlenta::app::ui {

const char* ruleName(IndicatorRule rule) {
  switch (rule) {
    case IndicatorRule::movingAverages:
      return "Moving Averages";
    case IndicatorRule::rsi:
      return "RSI";
    case IndicatorRule::macd:
      return "MACD";
  }
  return "";
}

std::vector<double> plottedX(const Workspace& workspace, std::int32_t first, std::int32_t last) {
  const auto& points = workspace.slots.points(Slot::OBSY);
  std::vector<double> xs;
  for (std::int32_t i = std::max(first, 1); i <= last && static_cast<std::size_t>(i) <= points.size(); ++i)
    xs.push_back(points[static_cast<std::size_t>(i) - 1].x);
  return xs;
}

}  // namespace orlenta::app::ui
