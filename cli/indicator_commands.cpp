// movavg, rsi, macd and transform: the indicator dialogs' search and graph, and the plotted series.
#include <algorithm>

#include "app/chart_plots.hpp"
#include "app/chart_titles.hpp"
#include "app/export_to_sheet.hpp"
#include "cli/command_context.hpp"
#include "cli/output.hpp"
#include "indicators/averages.hpp"
#include "indicators/searches.hpp"
#include "indicators/trading_rules.hpp"
#include "numeric/invalid_argument.hpp"
#include "sheet/io/workbook_file.hpp"

namespace orlenta::cli {

namespace {

IntRange toRange(const SearchRange& r) { return {r.from, r.to}; }

// Runs a computation of the indicator routines; a refused argument stops the command with its text.
template <class Body>
void guarded(CommandContext& c, Body&& body) {
  try {
    body();
  } catch (const InvalidArgument& e) {
    c.messages.showMessage(e.what());
    throw AnalysisStop(e.what());
  }
}

template <class Combination>
void writeSearchJson(CommandContext& c, const SearchOutcome<Combination>& outcome, const std::string& label,
                     void (*writeCombination)(JsonWriter&, const Combination&)) {
  auto& json = c.json;
  json.key("search").beginObject();
  json.key("ranges").beginArray();
  for (const auto& r : c.options.indicator.ranges) json.beginArray().value(r.from).value(r.to).endArray();
  json.endArray();
  json.key("best");
  if (outcome.best) {
    writeCombination(json, *outcome.best);
    json.field("bestProfit", outcome.bestProfit);
  } else {
    json.null();
    json.key("bestProfit").null();
  }
  json.field("tests", outcome.testsRun).field("announced", outcome.announcedTotal).field("label", label);
  json.endObject();
}

void writeMovingAverageLengths(JsonWriter& json, const MovingAverageLengths& m) {
  json.beginObject().field("first", m.first).field("second", m.second).endObject();
}
void writeRsiParameters(JsonWriter& json, const RsiParameters& p) {
  json.beginObject().field("length", p.length).field("top", p.top).field("bottom", p.bottom).endObject();
}
void writeMacdLengths(JsonWriter& json, const MacdLengths& m) {
  json.beginObject().field("first", m.first).field("second", m.second).field("envelope", m.envelope).endObject();
}

// The title line, the plotted slots and the export, common to the three dialogs.
void finishGraph(CommandContext& c, double profit) {
  c.text += c.workspace.title + '\n';
  c.json.field("profit", profit).field("title", c.workspace.title);
  writeSlotsJson(c.json, c.workspace.slots);
  if (c.options.exportPath) exportPlottedSlots(c);
}

}  // namespace

void exportPlottedSlots(CommandContext& c) {
  const auto horizontal = c.workspace.horizontal();
  const auto slots = app::exportedSlots(c.workspace.slots);
  app::exportToSheet(c.host.host(), horizontal, c.workspace.values.span().first(horizontal.size()),
                     c.workspace.columnCount, slots);
  sheet::saveWorkbookXlsx(c.host.workbook(), *c.options.exportPath);
}

void runMovingAverages(CommandContext& c) {
  auto& w = c.workspace;
  const auto& ind = c.options.indicator;
  const RealVector ws = w.workSeries();
  std::int32_t l1 = ind.first;
  std::int32_t l2 = ind.second;
  if (ind.search) {
    SearchOutcome<MovingAverageLengths> outcome;
    guarded(c, [&] {
      outcome = movingAverageSearch(ws, w.values, w.nobs, toRange(ind.ranges[0]), toRange(ind.ranges[1]));
    });
    std::string label = "000000";
    if (outcome.best) {
      l1 = outcome.best->first;
      l2 = outcome.best->second;
      label = app::searchProfitLabel(outcome.bestProfit, c.locale);
    }
    c.text += "First Moving Average Length : " + std::to_string(l1) + "\n";
    c.text += "Second Moving Average Length : " + std::to_string(l2) + "\n";
    c.text += "Profits and Losses : " + label + "\nDone...\n";
    writeSearchJson(c, outcome, label, writeMovingAverageLengths);
  }
  RealVector maFirst(w.nobs);
  RealVector maSecond(w.nobs);
  double profit = 0.0;
  guarded(c, [&] {
    simpleMovingAverage(ws, w.nobs, l1, maFirst);
    simpleMovingAverage(ws, w.nobs, l2, maSecond);
    profit = crossoverProfit(w.values, std::max(l1, l2), w.nobs, maFirst, maSecond);
  });
  app::plotMovingAverages(w.slots, maFirst.span(), maSecond.span(), w.nobs, l1, l2);
  w.title = app::movingAverageTitle(l1, l2, profit, c.locale);
  c.json.key("parameters").beginObject().field("first", l1).field("second", l2).endObject();
  finishGraph(c, profit);
}

void runRsi(CommandContext& c) {
  auto& w = c.workspace;
  const auto& ind = c.options.indicator;
  const RealVector ws = w.workSeries();
  std::int32_t length = ind.length;
  std::int32_t top = ind.top;
  std::int32_t bottom = ind.bottom;
  if (ind.search) {
    SearchOutcome<RsiParameters> outcome;
    guarded(c, [&] {
      outcome = rsiSearch(ws, w.values, w.nobs, toRange(ind.ranges[0]), toRange(ind.ranges[1]), toRange(ind.ranges[2]));
    });
    std::string label = "000000";
    if (outcome.best) {
      length = outcome.best->length;
      top = outcome.best->top;
      bottom = outcome.best->bottom;
      label = app::searchProfitLabel(outcome.bestProfit, c.locale);
    }
    c.text += "RSI Length : " + std::to_string(length) + "\n";
    c.text += "Top Level : " + std::to_string(top) + "\n";
    c.text += "Bottom Level : " + std::to_string(bottom) + "\n";
    c.text += "Profits and Losses : " + label + "\nDone...\n";
    writeSearchJson(c, outcome, label, writeRsiParameters);
  }
  RealVector rsi(w.nobs);
  double profit = 0.0;
  guarded(c, [&] {
    relativeStrengthIndex(ws, w.nobs, length, rsi);
    profit = bandProfit(w.values, rsi, length, w.nobs, top, bottom);
  });
  app::plotRsi(w.slots, rsi.span(), w.nobs, length, top, bottom);
  w.title = app::rsiTitle(length, top, bottom, profit, c.locale);
  c.json.key("parameters").beginObject().field("length", length).field("top", top).field("bottom", bottom).endObject();
  finishGraph(c, profit);
}

void runMacd(CommandContext& c) {
  auto& w = c.workspace;
  const auto& ind = c.options.indicator;
  const RealVector ws = w.workSeries();
  std::int32_t first = ind.first;
  std::int32_t second = ind.second;
  std::int32_t envelope = ind.envelope;
  if (ind.search) {
    SearchOutcome<MacdLengths> outcome;
    guarded(c, [&] {
      outcome =
          macdSearch(ws, w.values, w.nobs, toRange(ind.ranges[0]), toRange(ind.ranges[1]), toRange(ind.ranges[2]));
    });
    std::string label = "000000";
    if (outcome.best) {
      first = outcome.best->first;
      second = outcome.best->second;
      envelope = outcome.best->envelope;
      label = app::macdSearchProfitLabel(outcome.bestProfit, c.locale);
    }
    c.text += app::macdSearchAnnouncement(outcome.announcedTotal) +
              (outcome.testsRun > 0 ? std::to_string(outcome.testsRun) : std::string()) + "\n";
    c.text += "First Moving Average Length : " + std::to_string(first) + "\n";
    c.text += "Second Moving Average Length : " + std::to_string(second) + "\n";
    c.text += "Envelope Moving Average Length : " + std::to_string(envelope) + "\n";
    c.text += "Profits and Losses : " + label + "\n";
    writeSearchJson(c, outcome, label, writeMacdLengths);
  }
  RealVector macdLine(w.nobs);
  RealVector envelopeLine(w.nobs);
  double profit = 0.0;
  guarded(c, [&] {
    macdDifference(ws, w.nobs, first, second, macdLine);
    exponentialAverage(macdLine, w.nobs, envelope, envelopeLine);
    profit = crossoverProfit(w.values, 2, w.nobs, macdLine, envelopeLine);
  });
  app::plotMacd(w.slots, macdLine.span(), envelopeLine.span(), w.nobs);
  w.title = app::macdTitle(first, second, envelope, profit, c.locale);
  c.json.key("parameters")
      .beginObject()
      .field("first", first)
      .field("second", second)
      .field("envelope", envelope)
      .endObject();
  finishGraph(c, profit);
}

void runTransformOnly(CommandContext& c) {
  if (!c.workspace.title.empty()) c.text += c.workspace.title + '\n';
  if (!c.options.series) c.text += slotsCsv(c.workspace.slots, c.workspace.nobs, c.workspace.columnCount);
  c.json.field("title", c.workspace.title);
  writeSlotsJson(c.json, c.workspace.slots);
  if (c.options.exportPath) exportPlottedSlots(c);
}

}  // namespace orlenta::cli
