#include "app/ui/dialogs/last_graph.hpp"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace orlenta::app::ui {

std::string_view ruleName(IndicatorRule rule) {
  return withIndicator(rule, [](const auto& indicator) { return indicator.name; });
}

// The parameters' alternatives are in the order of the rules.
static_assert(
    std::is_same_v<
        std::variant_alternative_t<static_cast<std::size_t>(IndicatorRule::movingAverages), LastGraph::Parameters>,
        MovingAverageLengths> &&
    std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(IndicatorRule::rsi), LastGraph::Parameters>,
                   RsiParameters> &&
    std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(IndicatorRule::macd), LastGraph::Parameters>,
                   MacdLengths>);

LastGraph drawnGraph(const Workspace& workspace, const LastGraph::Parameters& parameters, BacktestReport report) {
  LastGraph graph;
  graph.rule = static_cast<IndicatorRule>(parameters.index());
  graph.parameters = parameters;
  graph.title = workspace.title;
  graph.report = std::move(report);
  graph.x = plottedX(workspace, graph.report.firstPosition, graph.report.lastPosition);
  graph.xDates = workspace.columnCount > 1;
  const RealVector series = workspace.workSeries();
  graph.series.assign(series.data(), series.data() + series.size());
  return graph;
}

std::vector<double> plottedX(const Workspace& workspace, std::int32_t first, std::int32_t last) {
  const auto& points = workspace.slots.points(Slot::OBSY);
  std::vector<double> xs;
  for (std::int32_t i = std::max(first, 1); i <= last && static_cast<std::size_t>(i) <= points.size(); ++i)
    xs.push_back(points[static_cast<std::size_t>(i) - 1].x);
  return xs;
}

}  // namespace orlenta::app::ui
