// Estimation command and report.
#include "arima/reports/estimation_report.hpp"

#include <string_view>

#include "arima/identification.hpp"
#include "arima/lag_polynomial.hpp"
#include "arima/likelihood_report.hpp"
#include "arima/marquardt.hpp"
#include "arima/model_error.hpp"
#include "arima/nested_start_fit.hpp"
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

// Residual spread below this fraction of the series' spread (residuals within about 1e-10 of
// the series' deviations) is rounding noise of an exact fit.
constexpr double exactFitRatio = 1e-20;

// Shows the message and marks the result refused, leaving its other fields alone: a refusal after
// the fit still hands back the estimates and residuals.
EstimationResult& refuse(EstimationResult& result, MessageSink& messages, const char* message) {
  messages.showMessage(message);
  result.status = CommandStatus::refused;
  result.message = message;
  return result;
}

// Fits the model from every start of the scheme, silently, and sets its parameters to where the
// fit kept began, so that the logged fit that follows, run as returned, is that fit; says which
// start it was.
FitControl startFromBestFit(ArimaModel& model, RealMatrix& covariance, const SeriesInput& series,
                            const ModelDefinition& definition, ReportSink& report) {
  const MultiStartOutcome outcome = fitWithNestedStarts(model, covariance, series, definition);
  // The logged fit on a model as prepared, as the kept fit ran.
  model = makeArimaModel(series.workSeries, series.nobs);
  prepareArimaModel(model, definition);
  // Without one starting value per parameter there is nothing to replay: the model stays as
  // prepared, the default control is returned and no line about the starts is written.
  if (static_cast<std::int32_t>(outcome.keptStart.size()) != model.paramCount) return {};
  // The kept run's extended length is restored along with its coefficients, since both belong to
  // the state that fit began from.
  model.extLength = outcome.keptExtLength;
  for (std::int32_t i = 1; i <= model.paramCount; ++i) {
    model.params[i].value = outcome.keptStart[static_cast<std::size_t>(i - 1)];
  }
  const std::string tried = std::to_string(outcome.startsTried);
  // A starting lambda other than the default marks a kept run that resumed from an earlier one.
  const bool carried = outcome.keptRun.startingLambda != FitControl{}.startingLambda;
  std::string line = outcome.winner < 0
                         ? "NO START OF " + tried + " CONVERGED : THE FIT FROM 0.1 FOLLOWS"
                         : "BEST OF " + tried + " STARTS (" + std::to_string(outcome.startsConverged) +
                               " CONVERGED) : " + std::string(startKindText(outcome.winnerKind)) + " START";
  if (carried) line += ", CARRIED ON AFTER ITS FIRST 5 ITERATIONS";
  // The text opens with the full stop that ends the first sentence; the one added below ends
  // whichever sentence comes last.
  if (outcome.stalled) line += ".\nTHE FIT STALLED SHORT OF ITS MINIMUM: THE ORDER SELECTION DOES NOT RANK IT";
  report.appendLine(line + ".\n");
  return outcome.keptRun;
}

}  // namespace

EstimationResult runEstimation(const EstimationPanelValues& panel, const SeriesInput& series, ReportSink& report,
                               MessageSink& messages, const text::LocaleSettings& locale) {
  // Cleared before any check, so a refusal of the series or the model leaves an empty report
  // rather than the previous one.
  report.clear();
  EstimationResult result;

  ArimaModel model;
  ModelDefinition definition;
  try {
    checkSeriesInput(series);
    definition = readModelDefinition(panel.model, series);
    model = makeArimaModel(series.workSeries, series.nobs);
    prepareArimaModel(model, definition);
  } catch (const ModelError& error) {
    return refuse(result, messages, error.what());
  } catch (const text::ConversionError& error) {
    return refuse(result, messages, error.what());
  }
  // The parameter count is known only once the model is prepared.
  if (model.paramCount == 0) return refuse(result, messages, noParameterMessage);
  if (!hasSpread(model.series, model.obsCount)) return refuse(result, messages, noSpreadModelMessage);

  // Writing starts here, after the checks on the series and the model have passed.
  report.applyReportStyle();
  appendModelDescription(report, "SORVANE Box-Jenkins ESTIMATION", "ESTIMATION BASED ON EXCEL RANGE : ", series.address,
                         panel.model, model, locale);
  appendMethodLine(report, panel.method);

  const std::int32_t n = model.obsCount;
  if (isExactMethod(panel.method)) {
    result.fit = fitByExactLikelihood(model, panel.method, true, report, locale);
  } else {
    RealMatrix covariance;
    allocRealMatrix(covariance, model.paramCount, model.paramCount);
    // This may replace the model's starting values and write a line on the starts, so it has to
    // run before the iteration heading and the logged fit.
    const FitControl run =
        panel.automaticStart ? startFromBestFit(model, covariance, series, definition, report) : FitControl{};
    report.appendLine("STARTING NON-LINEAR ITERATIONS...\n");
    report.appendLine("ITER#         OLD RSS          NEW RSS         LAMBDA\n");
    const FitStatus status = marquardtFit(model, covariance, true, report, locale, run);
    // Rebuilds the polynomials from the final estimates, because the summary expects them at those
    // values.
    buildArmaPolynomials(model);
    result.fit = summariseFit(model, covariance, status, n);
  }
  result.fitted = true;
  result.residuals = chronologicalResiduals(model);

  std::int32_t lags = 0;
  // The lag box is read only after the fit, so a bad entry is refused with the heading and
  // iteration lines still in the report and the fit in the result.
  try {
    lags = text::strToInt(panel.residualLagsText);
  } catch (const text::ConversionError& error) {
    return refuse(result, messages, error.what());
  }
  // n counts the observations after differencing: with 100 of them, lags 1 to 99 are accepted.
  if (lags < 1 || lags >= n) {
    const std::string message = text::formatText("%s : the number of lags must be between 1 and %d",
                                                 {std::string(residualLagsBoxName), std::int64_t{n} - 1});
    return refuse(result, messages, message.c_str());
  }
  result.residualLags = lags;

  appendParameterTable(report, result.fit, estimationCountLabel, locale);
  report.appendLine("");
  report.appendLine("");

  // Residuals at rounding level of the series' own spread are an exact fit as well.
  result.residualsHaveSpread =
      hasSpread(model.residuals, n) &&
      sumOfSquaredDeviations(model.residuals, n) > exactFitRatio * sumOfSquaredDeviations(model.series, n);
  // Autocorrelations divide by the residuals' spread, so for an exact fit the report ends after
  // the parameter table with a line saying why, and the correlogram stays empty.
  if (!result.residualsHaveSpread) {
    report.appendLine(noResidualSpreadLine);
    return result;
  }

  const Autocorrelations residual = autocorrelationsOf(model.residuals, n, lags);
  result.residualCorrelogram = correlogramRows(n, lags, residual.acf, residual.pacf);

  report.appendLine("RESIDUALS DIAGNOSTIC CHECKING.");
  report.appendLine("");
  report.appendLine("RESIDUALS AUTOCORRELATIONS AND PARTIAL AUTOCORRELATIONS");
  report.appendLine("");
  report.appendLine("");
  report.appendLine(correlogramHeading);
  // Q is printed with two decimals here.
  appendCorrelogramRows(report, result.residualCorrelogram, 2, locale);
  return result;
}

}  // namespace orlenta::arima
