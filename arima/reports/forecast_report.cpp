// Forecasting command and report.
#include "arima/reports/forecast_report.hpp"

#include <cmath>

#include "arima/exact_forecast.hpp"
#include "arima/identification.hpp"
#include "arima/lag_polynomial.hpp"
#include "arima/likelihood_report.hpp"
#include "arima/marquardt.hpp"
#include "arima/model_error.hpp"
#include "arima/reports/model_description.hpp"
#include "arima/reports/panel_reading.hpp"
#include "arima/reports/parameter_lines.hpp"
#include "arima/reports/report_lines.hpp"
#include "arima/series_preparation.hpp"
#include "arima/series_spread.hpp"
#include "toolkit/text/conversion.hpp"
#include "toolkit/text/format.hpp"

namespace orlenta::arima {

namespace {

// Carries the forecasting command from panel texts to report lines. runForecast reads the horizon
// and origin, prepares a model, turns away what cannot be forecast, fits the model again and
// converts the computed path into rows that are both returned and printed. The two early-exit
// helpers fill the same result object, but one shows the message and the other only records it.
// Under logarithms the path stays on the log scale until forecastRows takes exponentials. The last
// refusal check comes before the first appended line, so an unsuccessful run leaves the report
// cleared.
ForecastResult& refuse(ForecastResult& result, MessageSink& messages, const std::string& message) {
  messages.showMessage(message);
  result.status = CommandStatus::refused;
  result.message = message;
  return result;
}

// Takes no MessageSink, so the text travels only in result.message; a caller that wants the user
// to see it must show it, as buildForecastTable does.
ForecastResult& abandon(ForecastResult& result, const std::string& message) {
  result.status = CommandStatus::abandoned;
  result.message = message;
  return result;
}

// Rows are numbered from the origin passed in, which is the typed one counted in original cases:
// origin 100 with three forecasts gives cases 101, 102 and 103.
std::vector<ForecastRow> forecastRows(const ForecastPath& path, const ArimaModel& model, const SeriesInput& series,
                                      std::int32_t origin) {
  std::vector<ForecastRow> rows;
  rows.reserve(path.forecast.size());
  const bool logs = model.logTransform == 1;
  for (std::size_t i = 0; i < path.forecast.size(); ++i) {
    const double f = path.forecast[i];
    const double se = path.stdErr[i];
    ForecastRow row;
    // Both operands are widened before the addition, so an origin near the 32-bit limit does not
    // overflow.
    row.caseNumber = static_cast<std::int64_t>(origin) + static_cast<std::int64_t>(i) + 1;
    // The 95 % bounds are formed on the log scale and only then exponentiated, so they are not
    // symmetric around the forecast: f = 2 and se = 0.1 give about 6.07, 7.39 and 8.99.
    row.lower = logs ? std::exp(f - 1.96 * se) : f - 1.96 * se;
    row.upper = logs ? std::exp(f + 1.96 * se) : f + 1.96 * se;
    row.forecast = logs ? std::exp(f) : f;
    // Under logarithms this is a multiplying factor, not a distance: se = 0.1 shows as about
    // 1.105, and se = 0 shows as 1.
    row.stdErr = logs ? std::exp(se) : se;
    // Case numbers index workSeries directly, counting from 1. A case beyond nobs leaves actual
    // empty.
    if (row.caseNumber >= 1 && row.caseNumber <= series.nobs) row.actual = series.workSeries[row.caseNumber];
    rows.push_back(row);
  }
  return rows;
}

void appendForecastRows(ReportSink& report, const ForecastResult& result, const text::LocaleSettings& locale) {
  report.appendLine("");
  report.appendLine("");
  report.appendLine(text::formatText("FORECASTS RANGE  %5D  TO  %5D",
                                     {std::int64_t{result.origin} + 1, std::int64_t{result.origin} + result.horizon},
                                     locale));
  report.appendLine("");
  report.appendLine("CASE      LOWER                     UPPER      ACTUAL");
  report.appendLine(" No       BOUND       FORECAST      BOUND      IF KNOWN     STDERR");
  report.appendLine("");
  for (const ForecastRow& row : result.rows) {
    // Formatted to text beforehand so that one %S slot in the row can hold either the number or
    // the word.
    const std::string actual = row.actual ? text::formatText("%8.4f", {*row.actual}, locale) : std::string("UNKNOWN");
    report.appendLine(text::formatText("%4D %12.4F  %12.4f  %12.4f   %S %12.4f",
                                       {row.caseNumber, row.lower, row.forecast, row.upper, actual, row.stdErr},
                                       locale));
  }
}

}  // namespace

ForecastResult runForecast(const ForecastPanelValues& panel, const ModelPanelTexts& estimationModel,
                           const SeriesInput& series, ReportSink& report, MessageSink& messages,
                           const text::LocaleSettings& locale) {
  report.clear();
  ForecastResult result;
  try {
    result.horizon = text::strToInt(panel.horizonText);
    result.origin = text::strToInt(panel.originText);
  } catch (const text::ConversionError& error) {
    return abandon(result, error.what());
  }
  // Tested before the model texts are read, so too large a horizon is reported ahead of any
  // problem in the model.
  if (result.horizon > maxForecastHorizon) {
    return refuse(
        result, messages,
        text::formatText("%s : at most %d forecasts", {std::string(horizonBoxName), std::int64_t{maxForecastHorizon}}));
  }

  // The same reference later feeds the description, which keeps the printed factors equal to the
  // ones the model was read from.
  const ModelPanelTexts& texts = panel.useLastEstimated ? estimationModel : panel.model;
  ArimaModel model;
  // The two handlers differ on purpose of outcome: a ModelError is shown to the user, while a
  // model text that does not convert ends the run silently, like a bad horizon or origin.
  try {
    checkSeriesInput(series);
    const ModelDefinition definition = readModelDefinition(texts, series);
    model = makeArimaModel(series.workSeries, series.nobs);
    prepareArimaModel(model, definition);
  } catch (const ModelError& error) {
    return refuse(result, messages, error.what());
  } catch (const text::ConversionError& error) {
    return abandon(result, error.what());
  }
  // Both checks read the prepared model, so they cannot move above prepareArimaModel.
  if (model.paramCount == 0) return refuse(result, messages, noParameterMessage);
  if (!hasSpread(model.series, model.obsCount)) return refuse(result, messages, noSpreadModelMessage);

  const std::int32_t n = model.obsCount;
  // needed and n count differenced observations, while the typed origin counts original cases;
  // difOrder is subtracted here and added back in the messages. With difOrder 1 and needed 5, a
  // typed 5 becomes 4 and is refused with "at least 6", and a typed 6 passes.
  const std::int32_t needed = minimumForecastOrigin(model);
  const std::int64_t origin = std::int64_t{result.origin} - model.difOrder;
  // Comes before the origin test, so a short series gets its own message instead of a request for
  // an origin it cannot offer.
  if (n < needed) {
    return refuse(
        result, messages,
        text::formatText("The series is too short to forecast with this model:\nit needs at least %d observations",
                         {std::int64_t{needed} + model.difOrder}));
  }
  if (origin < needed) {
    return refuse(result, messages,
                  text::formatText("%s : the forecast origin must be at least %d for this model",
                                   {std::string(originBoxName), std::int64_t{needed} + model.difOrder}));
  }
  // An origin past the end is capped at the last observation: n = 99, difOrder 1 and a typed 120
  // give 119, then 99. Since n >= needed was checked above, the cap cannot fall below the minimum.
  result.modelOrigin = origin > n ? n : static_cast<std::int32_t>(origin);

  report.applyReportStyle();
  appendModelDescription(report, "SORVANE Box-Jenkins FORECASTING", "ANALYSIS BASED ON EXCEL RANGE : ", series.address,
                         texts, model, locale);
  appendMethodLine(report, panel.method);
  const bool exact = isExactMethod(panel.method);
  if (exact) {
    result.fit = fitByExactLikelihood(model, panel.method, false, report, locale);
  } else {
    RealMatrix covariance;
    allocRealMatrix(covariance, model.paramCount, model.paramCount);
    const FitStatus status = marquardtFit(model, covariance, false, report, locale);
    buildArmaPolynomials(model);
    result.fit = summariseFit(model, covariance, status, model.extLength);
  }
  // Runs after either fit, because it must work from the model as the fit left it.
  buildForecastPolynomial(model);

  result.fitted = true;
  result.residuals = chronologicalResiduals(model);
  report.appendLine("FORECASTS USING THE FOLLOWING MODEL.\n");
  appendParameterTable(report, result.fit, forecastCountLabel, locale);

  // The exact path takes the residual variance and the other takes the standard deviation; passing
  // one for the other would scale the standard errors wrongly.
  const ForecastPath path = exact ? exactForecastPath(model, exactForecastMean(model), series.workSeries,
                                                      result.modelOrigin, result.horizon, result.fit.variance)
                                  : computeForecastPath(model, series.workSeries, result.modelOrigin, result.horizon,
                                                        result.fit.standardDeviation);
  result.psiWeights = path.psi;
  result.rows = forecastRows(path, model, series, result.origin);
  appendForecastRows(report, result, locale);
  return result;
}

}  // namespace orlenta::arima
