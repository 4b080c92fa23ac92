// select: every model of a grid fitted and ranked, the models left out with their reasons, then
// the estimation report of the best model as the estimate command writes it.
#include "app/selection_text.hpp"
#include "arima/lag_parser.hpp"
#include "arima/order_selection.hpp"
#include "arima/reports/panel_reading.hpp"
#include "arima/series_preparation.hpp"
#include "cli/command_context.hpp"
#include "cli/output.hpp"
#include "cli/search_progress.hpp"
#include "numeric/refusal.hpp"

namespace orlenta::cli {

namespace {

std::string criterionKey(arima::SelectionCriterion criterion) {
  return criterion == arima::SelectionCriterion::aic ? "aic" : "bic";
}

void writeModelJson(JsonWriter& json, const arima::CandidateModel& m, std::optional<std::size_t> rank) {
  json.beginObject();
  json.key("rank");
  if (rank) {
    json.value(static_cast<std::int64_t>(*rank));
  } else {
    json.null();
  }
  json.field("ar", m.arText).field("ma", m.maText);
  json.key("orders")
      .beginObject()
      .field("ar", m.orders.ar)
      .field("ma", m.orders.ma)
      .field("seasonalAr", m.orders.seasonalAr)
      .field("seasonalMa", m.orders.seasonalMa)
      .endObject();
  json.field("status", arima::verdictText(m.verdict)).field("fitted", m.fitted);
  if (m.fitted) {
    json.field("fitStatus", static_cast<std::int64_t>(m.fit.fitStatus))
        .field("rss", m.rss)
        .field("n", m.effectiveCount)
        .field("k", m.parameterCount)
        .field("aic", m.aic)
        .field("bic", m.bic)
        .field("ljungBoxLag", m.ljungBoxLag)
        .field("q", m.ljungBoxQ)
        .field("qDegrees", m.ljungBoxDegrees)
        .field("qPValue", m.ljungBoxPValue)
        .field("stationary", m.stationary)
        .field("invertible", m.invertible);
    json.key("params").beginArray();
    for (const auto& p : m.fit.parameters) {
      json.beginObject()
          .field("kind", parameterKindName(p.kind))
          .field("factor", p.factor)
          .field("lag", p.lag)
          .field("value", p.value)
          .field("se", p.stdErr)
          .endObject();
    }
    json.endArray();
  }
  json.endObject();
}

void writeSelectionJson(JsonWriter& json, const arima::SelectionResult& r, arima::FitMethod method) {
  std::vector<std::optional<std::size_t>> ranks(r.models.size());
  for (std::size_t i = 0; i < r.ranking.size(); ++i) ranks[static_cast<std::size_t>(r.ranking[i])] = i + 1;
  json.field("criterion", criterionKey(r.criterion));
  if (arima::isExactMethod(method)) json.field("method", arima::fitMethodName(method));
  json.key("grid")
      .beginObject()
      .field("maxAr", r.grid.maxAr)
      .field("maxMa", r.grid.maxMa)
      .field("maxSeasonalAr", r.grid.maxSeasonalAr.value_or(0))
      .field("maxSeasonalMa", r.grid.maxSeasonalMa.value_or(0))
      .field("period", r.grid.period.value_or(0))
      .endObject();
  json.field("modelCount", static_cast<std::int64_t>(r.models.size()))
      .field("modelsFitted", r.modelsFitted)
      .field("cancelled", r.cancelled)
      .field("stopped", r.cancelled);
  json.key("models").beginArray();
  for (std::size_t i = 0; i < r.models.size(); ++i) writeModelJson(json, r.models[i], ranks[i]);
  json.endArray();
  json.key("ranking").beginArray();
  for (const auto index : r.ranking) json.value(index);
  json.endArray();
  json.key("excluded").beginArray();
  for (const auto index : r.excluded) json.value(index);
  json.endArray();
}

arima::SelectionResult runSelection(CommandContext& c, SearchWatch& watch) {
  const auto& a = c.options.arima;
  arima::SelectionRequest request;
  request.logarithm = a.log;
  request.constant = a.constant;
  request.grid = c.options.select.grid;
  request.criterion = c.options.select.criterion;
  request.method = a.method;
  const RealVector workSeries = c.workspace.workSeries();
  const arima::SeriesInput series{workSeries, c.workspace.nobs, c.workspace.address};
  try {
    request.backcastLength = arima::readBackcastLength(a.backcast);
    request.dif = arima::parseLagGroups(a.dif, arima::LagTextKind::differencing, arima::difBoxName);
    const arima::SelectionGrid grid = arima::resolveSelectionGrid(request);
    const std::int64_t count = (std::int64_t{grid.maxAr} + 1) * (std::int64_t{grid.maxMa} + 1) *
                               (std::int64_t{*grid.maxSeasonalAr} + 1) * (std::int64_t{*grid.maxSeasonalMa} + 1);
    return arima::selectModels(series, request, watch.selectionControl(count));
  } catch (const Refusal& e) {  // the model, the grid or a text that is not a number
    c.messages.showMessage(e.what());
    throw app::AnalysisStop(e.what());
  }
}

// The models of a stopped selection that were fitted and left out: those not fitted are only
// counted in the heading.
arima::SelectionResult withoutUnfitted(arima::SelectionResult result) {
  std::erase_if(result.excluded, [&](std::int32_t index) {
    return result.models[static_cast<std::size_t>(index)].verdict == arima::ModelVerdict::notFitted;
  });
  return result;
}

}  // namespace

void runSelect(CommandContext& c) {
  // Ctrl-C stops the run from here to its end, whenever it comes.
  SearchWatch watch(c.terminal, c.options.threads);
  const arima::SelectionResult result = runSelection(c, watch);
  const auto top = static_cast<std::size_t>(c.options.select.top);
  c.text += app::selectionHeading(result);
  if (arima::isExactMethod(c.options.arima.method)) {
    c.text += "FITTED BY EXACT MAXIMUM LIKELIHOOD (" + std::string(arima::fitMethodName(c.options.arima.method)) +
              ") : AIC = -2 LOG L + 2(K + 1), BIC = -2 LOG L + (K + 1) LN(N), RSS OF THE STANDARDIZED INNOVATIONS\n";
  } else {
    c.text += app::criterionNote();
  }
  c.text += '\n' + app::rankingText(result, top, c.locale);
  const std::string excluded = app::excludedText(result.cancelled ? withoutUnfitted(result) : result, c.locale);
  if (!excluded.empty()) c.text += '\n' + excluded;
  writeSelectionJson(c.json, result, c.options.arima.method);
  const auto total = static_cast<std::int64_t>(result.models.size());
  // Stopped by Ctrl-C: the ranking so far, marked as stopped; no best model is estimated.
  if (result.cancelled) {
    const std::string message = stoppedSelectionMessage(result.modelsFitted, total);
    c.text += message + '\n';
    c.failure = message;
    return;
  }
  if (result.ranking.empty()) {
    const std::string message = "Model selection : no model of the grid could be ranked";
    c.messages.showMessage(message);
    throw app::AnalysisStop(message);
  }

  // The best model's texts go into the estimation panel, and "Estimate" reports it from the same
  // starts, so that its report is the fit that was ranked.
  const arima::CandidateModel& best = result.models[static_cast<std::size_t>(result.ranking.front())];
  c.json.key("best").beginObject().field("index", result.ranking.front()).field("ar", best.arText);
  c.json.field("ma", best.maText).endObject();
  c.text += '\n';
  if (best.parameterCount == 0) {
    c.text += std::string(app::noParameterBestLine) + '\n';
    c.json.key("estimation").null();
  } else {
    BatchOptions bestOptions = c.options;
    bestOptions.arima.ar = best.arText;
    bestOptions.arima.ma = best.maText;
    bestOptions.arima.automaticStart = true;
    CommandContext estimation{bestOptions, c.workspace, c.host,   c.locale,  c.messages,
                              c.text,      c.json,      c.colour, c.terminal};
    estimation.picture = c.picture;  // --plot draws the best model's residual correlogram
    c.json.key("estimation").beginObject();
    runEstimate(estimation);
    c.json.endObject();
    c.failure = estimation.failure;
  }
  if (watch.stopped()) {
    const std::string message = stoppedSelectionMessage(result.modelsFitted, total);
    c.text += message + '\n';
    c.failure = message;
  }
}

}  // namespace orlenta::cli
