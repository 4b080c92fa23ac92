// The "Results to Excel" worksheets of estimation and forecasting: the model, its parameter
// table and summary, then the residual correlogram or the forecasts, as ordered cell writes.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "arima/reports/identification_table.hpp"
#include "arima/reports/panel_texts.hpp"
#include "numeric/message_sink.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::arima {

// The cells of one results worksheet; empty when refused (add no worksheet).
struct ResultsTable {
  CommandStatus status = CommandStatus::completed;
  std::string message;  // the message shown when refused
  std::vector<CellWrite> cells;
};

// The dates of the series (one per observation, day serials) and the number format of its date
// column; forecast rows carry dates when the step between them is regular.
struct SeriesDates {
  std::span<const double> dates;
  std::string numberFormat;  // "" gives the add-in's date column format
};

inline constexpr const char* defaultDateColumnFormat = "mm/dd/yy";

// Refits the estimation panel's model as "Estimate" does (every refusal shown through messages
// before any cell is listed) and lists: the title; the range and model rows (3–10); the
// parameter table from row 12 (headings, the constant, AR and MA rows: estimate, standard error,
// t and lag as numbers); the summary figures (label in column 1, number in column 2); how the
// fit settled; then the residual correlogram laid out as the identification table's rows 14
// onwards (title, headings two rows below, one row per lag).
ResultsTable buildEstimationTable(const EstimationPanelValues& panel, const SeriesInput& series, MessageSink& messages,
                                  const text::LocaleSettings& locale = {});

// Refits and forecasts as "Forecast" does (refusals and the texts that are not integers shown
// through messages before any cell is listed) and lists: the title, the model rows, parameter
// table and summary as above, the forecast range, then one row per forecast: case number (or its
// date in the date column's format when the series has dates at a regular step), lower 95 %
// bound, forecast, upper bound, actual value (empty when unknown) and standard error.
ResultsTable buildForecastTable(const ForecastPanelValues& panel, const ModelPanelTexts& estimationModel,
                                const SeriesInput& series, const SeriesDates& dates, MessageSink& messages,
                                const text::LocaleSettings& locale = {});

}  // namespace orlenta::arima
