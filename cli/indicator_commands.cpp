// movavg, rsi, macd and transform: the indicator dialogs' search and graph, and the plotted series.
#include "app/costed_backtests.hpp"
#include "app/export_to_sheet.hpp"
#include "app/indicators.hpp"
#include "cli/backtest_output.hpp"
#include "cli/command_context.hpp"
#include "cli/command_pictures.hpp"
#include "cli/indicator_json.hpp"
#include "cli/output.hpp"
#include "cli/search_progress.hpp"

namespace orlenta::cli {

namespace {

template <class Combination>
void writeSearchJson(CommandContext& c, const app::SearchResult<Combination>& result) {
  const auto& outcome = result.outcome;
  auto& json = c.json;
  json.key("search").beginObject();
  writeRangesJson(json, c.options.indicator.ranges);
  const SearchObjective& objective = c.options.indicator.backtest.objective;
  const bool profits = objective.kind == ObjectiveKind::profit || objective.kind == ObjectiveKind::net;
  json.field("objective", objectiveName(objective.kind)).field("minTrades", objective.minTrades);
  json.key("best");
  if (outcome.best) {
    writeCombination(json, *outcome.best);
    // bestProfit is a profit (before costs, or after them with the net objective); bestValue the
    // objective's figure whatever it is.
    json.key("bestProfit");
    if (profits) {
      json.value(outcome.bestProfit);
    } else {
      json.null();
    }
    json.field("bestValue", outcome.bestProfit);
  } else {
    json.null();
    json.key("bestProfit").null();
    json.key("bestValue").null();
  }
  json.field("tests", outcome.testsRun).field("announced", outcome.announcedTotal).field("label", result.label);
  json.field("stopped", outcome.cancelled);
  json.endObject();
}

// A search stopped by Ctrl-C shows its best so far, marked as stopped, and nothing is graphed:
// the run then fails. True when it was stopped.
template <class Combination>
bool stoppedSearch(CommandContext& c, const SearchOutcome<Combination>& outcome) {
  if (!outcome.cancelled) return false;
  const std::string message = stoppedSearchMessage(outcome.testsRun, outcome.announcedTotal);
  if (c.text.ends_with("Done...\n")) c.text.erase(c.text.size() - 8);
  c.text += message + '\n';
  c.failure = message;
  return true;
}

// What the search maximised, when it is more than the profit before costs, as a line before its own.
void objectiveLine(CommandContext& c) {
  const SearchObjective& objective = c.options.indicator.backtest.objective;
  if (objective.plainProfit()) return;
  c.text += "Objective : " + std::string(objectiveTitle(objective.kind));
  if (objective.kind != ObjectiveKind::profit) c.text += " after costs";
  if (objective.minTrades > 0) c.text += ", at least " + std::to_string(objective.minTrades) + " closed trades";
  c.text += '\n';
}

// The title line and the plotted slots, common to the three dialogs; the export and the picture
// follow the back-test report.
void finishGraph(CommandContext& c, double profit) {
  c.text += c.workspace.title + '\n';
  c.json.field("profit", profit).field("title", c.workspace.title);
  writeSlotsJson(c.json, c.workspace.slots);
}

}  // namespace

void exportPlottedSlots(CommandContext& c) {
  app::exportWorkspaceToSheet(c.host.host(), c.workspace);
  saveExport(c);
}

namespace {

// "GO!" with --search, then "GRAPH" and the back-test, of one rule.
template <class Indicator>
void runRule(CommandContext& c, const Indicator& indicator) {
  using Combination = typename Indicator::Combination;
  constexpr std::size_t count = Indicator::parameterCount;
  const auto& ind = c.options.indicator;
  Combination parameters = indicator.defaults;
  if (ind.parameters.size() == count) {
    parameters = indicator.combination(std::span<const std::int32_t, count>(ind.parameters.data(), count));
  }
  if (ind.search) {
    SearchWatch watch(c.terminal, c.options.threads);
    objectiveLine(c);
    const auto r = indicator.objectiveSearch(c.workspace, searchRanges<count>(ind.ranges), parameters,
                                             ind.backtest.objective, c.messages, c.locale,
                                             watch.control<Combination>());
    writeSearchJson(c, r);
    parameters = r.boxes;
    c.text += indicator.searchText(r);
    if (stoppedSearch(c, r.outcome)) return;
  }
  const double profit = indicator.graph(c.workspace, parameters, c.messages, c.locale);
  writeCombination(c.json.key("parameters"), parameters);
  finishGraph(c, profit);
  reportBacktest(c, parameters);
}

}  // namespace

void runIndicator(CommandContext& c) {
  app::withIndicator(*indicatorRule(c.options.command), [&](const auto& indicator) { runRule(c, indicator); });
}

void runTransformOnly(CommandContext& c) {
  if (!c.workspace.title.empty()) c.text += c.workspace.title + '\n';
  if (!c.options.series) c.text += slotsCsv(c.workspace.slots, c.workspace.nobs, c.workspace.columnCount);
  c.json.field("title", c.workspace.title);
  writeSlotsJson(c.json, c.workspace.slots);
  if (c.options.exportPath) exportPlottedSlots(c);
  drawSlots(c);
}

}  // namespace orlenta::cli
