// What the last "GRAPH" of an indicator dialog drew, kept by the chart window for its
// "Back-test Report" and as the walk-forward's starting rule.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/indicators.hpp"
#include "app/workspace.hpp"
#include "indicators/backtest_report.hpp"
#include "indicators/search_types.hpp"

namespace orlenta::app::ui {

struct LastGraph {
  // In the order of IndicatorRule.
  using Parameters = IndicatorCombination;
  IndicatorRule rule = IndicatorRule::movingAverages;
  Parameters parameters;
  std::string title;      // the chart title the run wrote
  BacktestReport report;  // the run's trades and equity
  // The X of OBSY at the report's positions (dates or positions), and whether they are dates.
  std::vector<double> x;
  bool xDates = false;
  // The series the lines were computed on (OBSY when GRAPH ran), for re-running the report later.
  std::vector<double> series;
};

// "Moving Averages", "RSI", "MACD": the rule's descriptor's name.
std::string_view ruleName(IndicatorRule rule);

// What a GRAPH with these parameters drew on the workspace: its rule, the workspace's title and
// series kind, the back-test report and the X of its positions.
LastGraph drawnGraph(const Workspace& workspace, const LastGraph::Parameters& parameters, BacktestReport report);

// The X of OBSY at positions first..last of the workspace (none outside its points).
std::vector<double> plottedX(const Workspace& workspace, std::int32_t first, std::int32_t last);

}  // namespace orlenta::app::ui
