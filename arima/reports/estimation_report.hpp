// The estimation command ("Estimate"): fits the estimation panel's model and writes its report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "arima/autocorrelation.hpp"
#include "arima/parameter_table.hpp"
#include "arima/report_sink.hpp"
#include "arima/reports/panel_texts.hpp"
#include "numeric/message_sink.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::arima {

// What the estimation computed, for callers that show more than the report (JSON output).
struct EstimationResult {
  CommandStatus status = CommandStatus::completed;
  std::string message;  // the message shown when refused
  bool fitted = false;  // the fit ran (fit below holds its table)
  FitSummary fit;
  std::vector<double> residuals;    // residuals of the observations after differencing, oldest first
  std::int32_t residualLags = 0;    // L
  bool residualsHaveSpread = true;  // false for an exact fit: no residual correlogram
  std::vector<CorrelogramRow> residualCorrelogram;
};

inline constexpr const char* noResidualSpreadLine =
    "RESIDUALS HAVE NO SPREAD (EXACT FIT) : NO RESIDUAL AUTOCORRELATIONS.";

// Clears the report, reads and prepares the model of the estimation panel (readModelDefinition),
// refuses a model without parameters and a series without spread, writes the description, fits
// with the iteration log, then (L from the residual lags box, checked against the number of
// observations) writes the parameter table, the summary and the residual correlogram (or
// noResidualSpreadLine for an exact fit). Messages (conversion errors, refusals) go through
// messages; a failure at the residual lags keeps the lines up to the engine's messages, every
// earlier one leaves the report cleared.
EstimationResult runEstimation(const EstimationPanelValues& panel, const SeriesInput& series, ReportSink& report,
                               MessageSink& messages, const text::LocaleSettings& locale = {});

}  // namespace orlenta::arima
