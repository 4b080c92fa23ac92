// movavg, rsi, macd and transform: the indicator dialogs' search and graph, and the plotted series.
#include "app/export_to_sheet.hpp"
#include "app/indicator_graphs.hpp"
#include "app/indicator_searches.hpp"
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
  json.key("best");
  if (outcome.best) {
    writeCombination(json, *outcome.best);
    json.field("bestProfit", outcome.bestProfit);
  } else {
    json.null();
    json.key("bestProfit").null();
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

// The title line and the plotted slots, common to the three dialogs; the export and the picture
// follow the back-test report.
void finishGraph(CommandContext& c, double profit) {
  c.text += c.workspace.title + '\n';
  c.json.field("profit", profit).field("title", c.workspace.title);
  writeSlotsJson(c.json, c.workspace.slots);
}

}  // namespace

void exportPlottedSlots(CommandContext& c) {
  const auto horizontal = c.workspace.horizontal();
  const auto slots = app::exportedSlots(c.workspace.slots);
  app::exportToSheet(c.host.host(), horizontal, c.workspace.values.span().first(horizontal.size()),
                     c.workspace.columnCount, slots);
  saveExport(c);
}

void runMovingAverages(CommandContext& c) {
  const auto& ind = c.options.indicator;
  MovingAverageLengths lengths{ind.first, ind.second};
  if (ind.search) {
    SearchWatch watch(c.terminal, c.options.threads);
    const auto r = app::searchMovingAverages(c.workspace, searchRanges<2>(ind.ranges), lengths, c.messages, c.locale,
                                             watch.control<MovingAverageLengths>());
    writeSearchJson(c, r);
    lengths = r.boxes;
    c.text += app::movingAverageSearchText(r);
    if (stoppedSearch(c, r.outcome)) return;
  }
  const double profit = app::graphMovingAverages(c.workspace, lengths, c.messages, c.locale);
  writeCombination(c.json.key("parameters"), lengths);
  finishGraph(c, profit);
  reportMovingAverageBacktest(c, lengths);
}

void runRsi(CommandContext& c) {
  const auto& ind = c.options.indicator;
  RsiParameters parameters{ind.length, ind.top, ind.bottom};
  if (ind.search) {
    SearchWatch watch(c.terminal, c.options.threads);
    const auto r = app::searchRsi(c.workspace, searchRanges<3>(ind.ranges), parameters, c.messages, c.locale,
                                  watch.control<RsiParameters>());
    writeSearchJson(c, r);
    parameters = r.boxes;
    c.text += app::rsiSearchText(r);
    if (stoppedSearch(c, r.outcome)) return;
  }
  const double profit = app::graphRsi(c.workspace, parameters, c.messages, c.locale);
  writeCombination(c.json.key("parameters"), parameters);
  finishGraph(c, profit);
  reportRsiBacktest(c, parameters);
}

void runMacd(CommandContext& c) {
  const auto& ind = c.options.indicator;
  MacdLengths lengths{ind.first, ind.second, ind.envelope};
  if (ind.search) {
    SearchWatch watch(c.terminal, c.options.threads);
    const auto r = app::searchMacd(c.workspace, searchRanges<3>(ind.ranges), lengths, c.messages, c.locale,
                                   watch.control<MacdLengths>());
    writeSearchJson(c, r);
    lengths = r.boxes;
    c.text += app::macdSearchText(r);
    if (stoppedSearch(c, r.outcome)) return;
  }
  const double profit = app::graphMacd(c.workspace, lengths, c.messages, c.locale);
  writeCombination(c.json.key("parameters"), lengths);
  finishGraph(c, profit);
  reportMacdBacktest(c, lengths);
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
