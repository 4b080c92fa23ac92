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

// What "GO!" leaves: the combination the boxes then hold (the best one, or the graphed one when no
// profit beat the start) and the best-profit label ("000000", its first text, when none did).
template <class Combination>
struct SearchResult {
  SearchOutcome<Combination> outcome;
  Combination boxes;
  std::string label;
};

// Runs a search for "GO!" and writes its JSON; a refused range stops the command with its text.
template <class Combination, class Search>
SearchResult<Combination> runSearch(CommandContext& c, const Combination& graphed, Search&& search,
                                    std::string (*formatLabel)(double, const text::LocaleSettings&),
                                    void (*writeCombination)(JsonWriter&, const Combination&)) {
  SearchResult<Combination> r{{}, graphed, "000000"};
  guarded(c, [&] { r.outcome = search(); });
  if (r.outcome.best) {
    r.boxes = *r.outcome.best;
    r.label = formatLabel(r.outcome.bestProfit, c.locale);
  }
  writeSearchJson(c, r.outcome, r.label, writeCombination);
  return r;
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
  MovingAverageLengths lengths{ind.first, ind.second};
  if (ind.search) {
    const auto r = runSearch(
        c, lengths,
        [&] { return movingAverageSearch(ws, w.values, w.nobs, toRange(ind.ranges[0]), toRange(ind.ranges[1])); },
        app::searchProfitLabel, writeMovingAverageLengths);
    lengths = r.boxes;
    c.text += "First Moving Average Length : " + std::to_string(lengths.first) + "\n";
    c.text += "Second Moving Average Length : " + std::to_string(lengths.second) + "\n";
    c.text += "Profits and Losses : " + r.label + "\nDone...\n";
  }
  const std::int32_t l1 = lengths.first;
  const std::int32_t l2 = lengths.second;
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
  RsiParameters parameters{ind.length, ind.top, ind.bottom};
  if (ind.search) {
    const auto r = runSearch(
        c, parameters,
        [&] {
          return rsiSearch(ws, w.values, w.nobs, toRange(ind.ranges[0]), toRange(ind.ranges[1]),
                           toRange(ind.ranges[2]));
        },
        app::searchProfitLabel, writeRsiParameters);
    parameters = r.boxes;
    c.text += "RSI Length : " + std::to_string(parameters.length) + "\n";
    c.text += "Top Level : " + std::to_string(parameters.top) + "\n";
    c.text += "Bottom Level : " + std::to_string(parameters.bottom) + "\n";
    c.text += "Profits and Losses : " + r.label + "\nDone...\n";
  }
  const auto [length, top, bottom] = parameters;
  RealVector rsi(w.nobs);
  double profit = 0.0;
  // Bindings are captured by name: clang 14 (the fuzz builds) cannot capture them implicitly.
  guarded(c, [&, length = length, top = top, bottom = bottom] {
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
  MacdLengths lengths{ind.first, ind.second, ind.envelope};
  if (ind.search) {
    const auto r = runSearch(
        c, lengths,
        [&] {
          return macdSearch(ws, w.values, w.nobs, toRange(ind.ranges[0]), toRange(ind.ranges[1]),
                            toRange(ind.ranges[2]));
        },
        app::macdSearchProfitLabel, writeMacdLengths);
    lengths = r.boxes;
    c.text += app::macdSearchAnnouncement(r.outcome.announcedTotal) +
              (r.outcome.testsRun > 0 ? std::to_string(r.outcome.testsRun) : std::string()) + "\n";
    c.text += "First Moving Average Length : " + std::to_string(lengths.first) + "\n";
    c.text += "Second Moving Average Length : " + std::to_string(lengths.second) + "\n";
    c.text += "Envelope Moving Average Length : " + std::to_string(lengths.envelope) + "\n";
    c.text += "Profits and Losses : " + r.label + "\n";
  }
  const auto [first, second, envelope] = lengths;
  RealVector macdLine(w.nobs);
  RealVector envelopeLine(w.nobs);
  double profit = 0.0;
  guarded(c, [&, first = first, second = second, envelope = envelope] {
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
