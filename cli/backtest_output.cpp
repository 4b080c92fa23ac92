#include "cli/backtest_output.hpp"

#include "app/backtest_settings.hpp"
#include "app/backtest_text.hpp"
#include "app/costed_backtests.hpp"
#include "app/risk_text.hpp"
#include "cli/command_pictures.hpp"
#include "cli/indicator_json.hpp"
#include "cli/output.hpp"
#include "cli/search_progress.hpp"

namespace orlenta::cli {

namespace {

void writeOptional(JsonWriter& json, std::string_view key, const std::optional<double>& value) {
  json.key(key);
  if (value) {
    json.value(*value);
  } else {
    json.null();
  }
}

void writeTrade(JsonWriter& json, const Trade& t) {
  json.beginObject()
      .field("entryPosition", t.entryPosition)
      .field("exitPosition", t.exitPosition)
      .field("direction", static_cast<std::int64_t>(t.direction))
      .field("entryPrice", t.entryPrice)
      .field("exitPrice", t.exitPrice)
      .field("result", t.result)
      .field("costs", t.costs)
      .field("netResult", t.net())
      .endObject();
}

void writeCosts(JsonWriter& json, const TradingCosts& costs) {
  json.key("costs")
      .beginObject()
      .field("commission", costs.commission)
      .field("commissionInPercent", costs.commissionInPercent)
      .field("slippage", costs.slippage)
      .endObject();
}

void writeRisk(JsonWriter& json, const RiskFigures& f, const std::optional<app::PeriodsPerYear>& periods) {
  json.key("risk").beginObject().field("bars", f.bars);
  writeOptional(json, "returnPerTrade", f.returnPerTrade);
  writeOptional(json, "tradeStandardDeviation", f.tradeDeviation);
  writeOptional(json, "returnPerBar", f.returnPerBar);
  writeOptional(json, "barStandardDeviation", f.barDeviation);
  writeOptional(json, "sharpePerBar", f.sharpePerBar);
  writeOptional(json, "sortinoPerBar", f.sortinoPerBar);
  writeOptional(json, "periodsPerYear", f.periodsPerYear);
  json.key("periodsSource");
  if (periods) {
    json.value(periods->source);
  } else {
    json.null();
  }
  writeOptional(json, "returnPerYear", f.returnPerYear);
  writeOptional(json, "sharpeAnnualised", f.sharpeAnnualised);
  writeOptional(json, "sortinoAnnualised", f.sortinoAnnualised);
  writeOptional(json, "exposure", f.exposure);
  json.key("longestUnderWater");
  if (const auto& u = f.longestUnderWater) {
    json.beginObject()
        .field("bars", u->bars)
        .field("firstPosition", u->firstPosition)
        .field("lastPosition", u->lastPosition)
        .field("recovered", u->recovered)
        .endObject();
  } else {
    json.null();
  }
  json.key("years").beginArray();
  for (const YearFigures& y : f.years) {
    json.beginObject()
        .field("year", y.year)
        .field("firstPosition", y.firstPosition)
        .field("lastPosition", y.lastPosition)
        .field("trades", y.trades)
        .field("profit", y.profit)
        .field("buyAndHold", y.buyAndHold)
        .field("maxDrawdown", y.maxDrawdown)
        .endObject();
  }
  json.endArray().endObject();
}

// The report's own fields, then its costs, net profit and benchmark (the risk figures follow).
void writeReport(JsonWriter& json, const BacktestReport& r) {
  json.beginObject()
      .field("firstPosition", r.firstPosition)
      .field("lastPosition", r.lastPosition)
      .field("tradeCount", r.tradeCount())
      .field("winners", r.winners)
      .field("losers", r.losers);
  writeOptional(json, "winRate", r.winRate);
  json.field("grossProfit", r.grossProfit).field("grossLoss", r.grossLoss);
  writeOptional(json, "profitFactor", r.profitFactor);
  json.field("largestWin", r.largestWin).field("largestLoss", r.largestLoss).field("totalProfit", r.totalProfit);
  json.key("maxDrawdown");
  if (r.maxDrawdown) {
    json.beginObject()
        .field("depth", r.maxDrawdown->depth)
        .field("peakPosition", r.maxDrawdown->peakPosition)
        .field("troughPosition", r.maxDrawdown->troughPosition)
        .endObject();
  } else {
    json.null();
  }
  json.key("openTrade");
  if (r.openTrade) {
    writeTrade(json, *r.openTrade);
  } else {
    json.null();
  }
  json.key("trades").beginArray();
  for (const auto& t : r.trades) writeTrade(json, t);
  json.endArray();
  writeNumbers(json, "equity", r.equity);
  writeCosts(json, r.costs);
  json.field("totalCosts", r.totalCosts).field("netProfit", r.netProfit);
  json.key("benchmark");
  if (r.benchmark) {
    writeTrade(json, *r.benchmark);
  } else {
    json.null();
  }
  writeNumbers(json, "benchmarkEquity", r.benchmarkEquity);
}

template <class Combination>
void writeWalkForward(CommandContext& c, const WalkForwardOptions& options, const WalkForwardOutcome<Combination>& o) {
  auto& json = c.json;
  json.key("walkForward").beginObject();
  const SearchObjective& objective = c.options.indicator.backtest.objective;
  json.field("windowCount", options.windows)
      .field("anchored", options.anchored)
      .field("inSamplePercent", options.inSamplePercent)
      .field("objective", objectiveName(objective.kind))
      .field("minTrades", objective.minTrades);
  writeCosts(json, objective.costs);
  writeRangesJson(json, c.options.indicator.ranges);
  json.key("windows").beginArray();
  for (const auto& w : o.windows) {
    json.beginObject()
        .field("inSampleFirst", w.span.inSampleFirst)
        .field("inSampleLast", w.span.inSampleLast)
        .field("outOfSampleFirst", w.span.outOfSampleFirst)
        .field("outOfSampleLast", w.span.outOfSampleLast)
        .key("best");
    if (w.best) {
      writeCombination(json, *w.best);
    } else {
      json.null();
    }
    json.field("inSampleProfit", w.inSampleProfit)
        .field("inSampleValue", w.inSampleScore)
        .field("outOfSampleProfit", w.outOfSample.netProfit)
        .field("outOfSampleTrades", w.outOfSample.tradeCount());
    writeOptional(json, "ratio", w.profitPerPositionRatio);
    json.endObject();
  }
  json.endArray();
  json.field("equityFirstPosition", o.equityFirstPosition);
  writeNumbers(json, "equity", o.equity);
  json.field("inSampleProfit", o.inSampleProfit)
      .field("outOfSampleProfit", o.outOfSampleProfit)
      .field("inSamplePositions", o.inSamplePositions)
      .field("outOfSamplePositions", o.outOfSamplePositions);
  writeOptional(json, "ratio", o.profitPerPositionRatio);
  json.field("tests", o.testsRun)
      .field("announced", o.announcedTotal)
      .field("cancelled", o.cancelled)
      .field("stopped", o.cancelled);
  json.endObject();
}

WalkForwardOptions walkForwardOptions(const IndicatorOptions& ind) {
  WalkForwardOptions options = *ind.walkForward;
  if (ind.inSamplePercent) options.inSamplePercent = *ind.inSamplePercent;
  return options;
}

// A walk-forward stopped by Ctrl-C keeps the windows done, marked as stopped, and the run fails.
template <class Combination>
void markStopped(CommandContext& c, const WalkForwardOptions& options, const WalkForwardOutcome<Combination>& o) {
  const std::string message = stoppedWalkForwardMessage(static_cast<std::int64_t>(o.windows.size()), options.windows,
                                                        o.testsRun, o.announcedTotal);
  // The stop line stands where the text would say the walk-forward was cancelled.
  if (const auto at = c.text.rfind("Cancelled after "); at != std::string::npos) c.text.erase(at);
  c.text += message + '\n';
  c.failure = message;
}

// The report after the existing lines, then the walk-forward when asked for; the export and the
// picture of a run that was not stopped.
template <class Walk>
void finish(CommandContext& c, const BacktestReport& report, Walk&& walk) {
  const auto periods = app::periodsPerYear(c.workspace, c.options.indicator.backtest.periodsPerYear);
  const RiskFigures risk = app::workspaceRiskFigures(c.workspace, report, periods);
  c.text += '\n' + app::backtestReportText(report, c.locale);
  c.text += app::backtestDetailsText(report, risk, periods, c.locale);
  c.json.key("backtest");
  writeReport(c.json, report);
  writeRisk(c.json, risk, periods);
  c.json.endObject();
  if (!c.options.indicator.walkForward) {
    if (c.options.exportPath) exportPlottedSlots(c);
    drawBacktest(c, report, nullptr);
    return;
  }
  const WalkForwardOptions options = walkForwardOptions(c.options.indicator);
  SearchWatch watch(c.terminal, c.options.threads);
  const auto outcome = walk(options, watch.walkForwardControl());
  c.text += '\n' + app::walkForwardText(outcome, options, c.locale);
  c.text += app::walkForwardObjectiveText(c.options.indicator.backtest.objective, c.locale);
  writeWalkForward(c, options, outcome);
  if (outcome.cancelled) return markStopped(c, options, outcome);
  if (c.options.exportPath) exportPlottedSlots(c);
  const pictures::WalkForwardEquity equity = pictures::walkForwardEquity(outcome);
  drawBacktest(c, report, &equity);
}

}  // namespace

void reportBacktest(CommandContext& c, const app::IndicatorCombination& parameters) {
  const SearchObjective& objective = c.options.indicator.backtest.objective;
  std::visit(
      [&](const auto& combination) {
        using Combination = std::decay_t<decltype(combination)>;
        const auto& indicator = app::indicatorOf<Combination>();
        // The walk reaches the indicator afresh rather than through a captured reference, which
        // the analyzer of clang-tidy 14 takes for an undefined pointer.
        finish(c, indicator.costedBacktest(c.workspace, combination, objective.costs, c.messages),
               [&](const WalkForwardOptions& options, const WalkForwardControl& control) {
                 const auto& walked = app::indicatorOf<Combination>();
                 return walked.objectiveWalkForward(
                     c.workspace,
                     searchRanges<std::decay_t<decltype(walked)>::parameterCount>(c.options.indicator.ranges), options,
                     objective, c.messages, control);
               });
      },
      parameters);
}

}  // namespace orlenta::cli
