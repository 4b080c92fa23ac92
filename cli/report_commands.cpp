// identify, estimate and forecast: the Box-Jenkins window's reports, with their numbers as JSON.
#include <algorithm>

#include "app/arima_results.hpp"
#include "app/results_to_excel.hpp"
#include "arima/reports/estimation_report.hpp"
#include "arima/reports/forecast_report.hpp"
#include "arima/reports/identification_report.hpp"
#include "arima/reports/identification_table.hpp"
#include "arima/reports/model_tables.hpp"
#include "cli/command_context.hpp"
#include "cli/command_pictures.hpp"
#include "cli/output.hpp"

namespace orlenta::cli {

namespace {

arima::ModelPanelTexts modelTexts(const ArimaOptions& a) {
  arima::ModelPanelTexts texts;
  texts.arText = a.ar;
  texts.difText = a.dif;
  texts.maText = a.ma;
  texts.constant = a.constant;
  texts.logarithm = a.log;
  texts.backcastText = a.backcast;
  return texts;
}

// The report so far goes to the text; the command then stops with its message.
[[noreturn]] void refuse(CommandContext& c, const arima::RecordingReportSink& report, const std::string& message) {
  appendReportText(c.text, report, c.colour);
  throw app::AnalysisStop(message.empty() && !c.messages.messages.empty() ? c.messages.messages.back() : message);
}

// A fit that did not converge has its whole report printed, then fails the run with the report's
// failure line.
void failOnFitStatus(CommandContext& c, const arima::FitSummary& fit) {
  if (fit.fitStatus == arima::FitStatus::ok) return;
  std::string line = arima::fitFailedLine;
  line.erase(0, line.find_first_not_of('\n'));
  c.failure = line;
}

void writeFitJson(JsonWriter& json, const arima::FitSummary& fit) {
  json.field("status", static_cast<std::int64_t>(fit.fitStatus));
  json.key("params").beginArray();
  for (const auto& p : fit.parameters) {
    json.beginObject()
        .field("kind", parameterKindName(p.kind))
        .field("factor", p.factor)
        .field("lag", p.lag)
        .field("value", p.value)
        .field("se", p.stdErr)
        .field("t", p.tStat)
        .endObject();
  }
  json.endArray();
  json.field("hasConstant", fit.hasConstant)
      .field("average", fit.average)
      .field("rss", fit.rss)
      .field("variance", fit.variance)
      .field("sd", fit.standardDeviation)
      .field("obsCount", fit.obsCount)
      .field("extLength", fit.extLength)
      .field("iterations", fit.iterations);
  if (arima::isExactMethod(fit.method)) {
    json.field("method", arima::fitMethodName(fit.method))
        .field("logLikelihood", fit.logLikelihood)
        .field("aic", fit.aic)
        .field("bic", fit.bic);
  }
}

}  // namespace

void runIdentify(CommandContext& c) {
  const auto& a = c.options.arima;
  const arima::IdentificationPanelValues panel{a.dif, a.log, a.lags};
  const RealVector workSeries = c.workspace.workSeries();
  const arima::SeriesInput series{workSeries, c.workspace.nobs, c.workspace.address};
  arima::RecordingReportSink report;
  const auto result = arima::runIdentification(panel, series, report, c.messages, c.locale);
  if (result.status != arima::CommandStatus::completed) refuse(c, report, result.message);

  if (c.options.exportPath) {
    arima::RecordingReportSink unused;
    const auto table = arima::buildIdentificationTable(panel, series, unused, c.messages, c.locale);
    if (table.status != arima::CommandStatus::completed) refuse(c, report, table.message);
    app::sendCellWrites(c.host->host(), table.cells);
    saveExport(c);
  }

  appendReportText(c.text, report, c.colour);
  c.json.field("n", result.effectiveCount)
      .field("mean", result.mean)
      .field("variance", result.variance)
      .field("sd", result.standardDeviation)
      .field("tMean", result.meanTValue)
      .field("lagCount", result.lags);
  writeCorrelogramJson(c.json, "lags", result.rows);
  writeReportJson(c.json, report);
  drawCorrelogram(c, result.rows, "Correlogram of " + c.workspace.address);
}

void runEstimate(CommandContext& c) {
  const auto& a = c.options.arima;
  const arima::EstimationPanelValues panel{modelTexts(a), a.lags, a.method, a.automaticStart};
  const RealVector workSeries = c.workspace.workSeries();
  const arima::SeriesInput series{workSeries, c.workspace.nobs, c.workspace.address};
  arima::RecordingReportSink report;
  const auto result = arima::runEstimation(panel, series, report, c.messages, c.locale);
  if (result.status != arima::CommandStatus::completed) refuse(c, report, result.message);

  if (c.options.exportPath) {
    const auto table = arima::buildEstimationTable(panel, series, c.messages, c.locale);
    if (table.status != arima::CommandStatus::completed) refuse(c, report, table.message);
    app::sendCellWrites(c.host->host(), table.cells);
    saveExport(c);
  }

  appendReportText(c.text, report, c.colour);
  writeFitJson(c.json, result.fit);
  writeNumbers(c.json, "residuals", result.residuals);
  c.json.field("residualsHaveSpread", result.residualsHaveSpread);
  writeCorrelogramJson(c.json, "lags", result.residualCorrelogram);
  writeReportJson(c.json, report);
  drawCorrelogram(c, result.residualCorrelogram,
                  result.residualsHaveSpread ? "Residual correlogram of " + c.workspace.address
                                             : std::string(arima::noResidualSpreadLine));
  failOnFitStatus(c, result.fit);
}

void runForecast(CommandContext& c) {
  const auto& a = c.options.arima;
  arima::ForecastPanelValues panel;
  panel.model = modelTexts(a);
  panel.horizonText = a.horizon;
  panel.method = a.method;
  // "Start at" holds the number of observations whenever the forecast panel is shown.
  panel.originText = a.origin.value_or(std::to_string(c.workspace.nobs));
  const RealVector workSeries = c.workspace.workSeries();
  const arima::SeriesInput series{workSeries, c.workspace.nobs, c.workspace.address};
  arima::RecordingReportSink report;
  const auto result = arima::runForecast(panel, panel.model, series, report, c.messages, c.locale);
  if (result.status != arima::CommandStatus::completed) refuse(c, report, result.message);

  if (c.options.exportPath) {
    // Dated rows in the format of the range's date column, read before the new sheet is added.
    arima::SeriesDates dates;
    if (c.workspace.columnCount >= 2 && c.workspace.dates.size() >= c.workspace.nobs) {
      dates.dates = c.workspace.dates.span().first(static_cast<std::size_t>(c.workspace.nobs));
      dates.numberFormat = app::firstCellNumberFormat(c.host->host().selection());
    }
    const auto table = arima::buildForecastTable(panel, panel.model, series, dates, c.messages, c.locale);
    if (table.status != arima::CommandStatus::completed) refuse(c, report, table.message);
    app::sendCellWrites(c.host->host(), table.cells);
    saveExport(c);
  }

  appendReportText(c.text, report, c.colour);
  writeFitJson(c.json, result.fit);
  writeNumbers(c.json, "residuals", result.residuals);
  c.json.field("horizon", result.horizon).field("origin", result.origin).field("modelOrigin", result.modelOrigin);
  writeNumbers(c.json, "psi", result.psiWeights);
  c.json.key("forecasts").beginArray();
  for (const auto& row : result.rows) {
    c.json.beginObject().field("case", row.caseNumber).field("lower", row.lower).field("forecast", row.forecast);
    c.json.field("upper", row.upper).key("actual");
    if (row.actual) {
      c.json.value(*row.actual);
    } else {
      c.json.null();
    }
    c.json.field("stderr", row.stdErr).endObject();
  }
  c.json.endArray();
  writeReportJson(c.json, report);
  drawForecast(c, result);
  failOnFitStatus(c, result.fit);
}

}  // namespace orlenta::cli
