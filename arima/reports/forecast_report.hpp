// The forecasting command ("Forecast"): refits a model and writes its forecasts with 95 % bounds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "arima/forecast.hpp"
#include "arima/parameter_table.hpp"
#include "arima/report_sink.hpp"
#include "arima/reports/panel_texts.hpp"
#include "numeric/message_sink.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::arima {

// One forecast row as the report shows it (exp taken of bounds, forecast and standard error
// under logarithms).
struct ForecastRow {
  std::int64_t caseNumber = 0;  // T0 + h
  double lower = 0.0;
  double forecast = 0.0;
  double upper = 0.0;
  std::optional<double> actual;  // workSeries[T0 + h] when the series has it
  double stdErr = 0.0;
};

struct ForecastResult {
  CommandStatus status = CommandStatus::completed;
  std::string message;  // the message shown (refused) or swallowed (abandoned)
  bool fitted = false;
  FitSummary fit;
  std::int32_t horizon = 0;        // H
  std::int32_t origin = 0;         // T0 as typed
  std::int32_t modelOrigin = 0;    // T, the origin in differenced observations actually used
  std::vector<double> residuals;   // residuals of the fit's observations, oldest first
  std::vector<double> psiWeights;  // ψ 1..H
  std::vector<ForecastRow> rows;
};

// Clears the report, reads H (the number of forecasts) and T0 ("Start at"), reads
// (readModelDefinition) and prepares the model of the forecast panel
// (or of estimationModel when "Use last Estimated" is on), fits it without the iteration log,
// and writes the description (with the texts of the panel the model was read from), the
// parameter table and the forecasts. Texts that are not integers end the command without a
// message, as the forecast panel always did (status abandoned); refusals (more than 100,000
// forecasts, a model without parameters, a series without spread, an origin too early for the
// model, and the model refusals of prepareArimaModel) are shown through messages before the
// first line.
ForecastResult runForecast(const ForecastPanelValues& panel, const ModelPanelTexts& estimationModel,
                           const SeriesInput& series, ReportSink& report, MessageSink& messages,
                           const text::LocaleSettings& locale = {});

}  // namespace orlenta::arima
