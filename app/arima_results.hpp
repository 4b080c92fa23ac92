// "Results to Excel" of the Box-Jenkins window: the table of the analysis whose panel is
// shown, recomputed from that panel and written to a new worksheet of the host.
#pragma once

#include <string>

#include "arima/report_sink.hpp"
#include "arima/reports/model_tables.hpp"
#include "arima/reports/panel_texts.hpp"
#include "host/host_application.hpp"
#include "numeric/message_sink.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::app {

// Which panel of the window is shown (the window shows at most one).
enum class ArimaPanel { none, identification, estimation, forecasting };

// The three panels as they stand, and the one shown.
struct ArimaPanels {
  ArimaPanel shown = ArimaPanel::none;
  arima::IdentificationPanelValues identification;
  arima::EstimationPanelValues estimation;
  arima::ForecastPanelValues forecast;
};

inline constexpr const char* noHostMessage = "No spreadsheet is attached: there is nowhere to send the results.";

// With no panel shown: nothingToExportMessage, and the host is not touched. Otherwise the table
// of the shown panel's analysis is built first, so that every refusal comes before a worksheet
// is added; then it is written through sendCellWrites. A number of lags that is not an
// integer gives the identification sheet with its title only, then the conversion message.
// Identification appends two empty lines to report. A failing host call throws host::HostError
// (screen updating switched back on).
void sendArimaResults(const host::HostApplication* host, const ArimaPanels& panels, const arima::SeriesInput& series,
                      const arima::SeriesDates& dates, arima::ReportSink& report, MessageSink& messages,
                      const text::LocaleSettings& locale = {});

// The number format of the selection's first cell (the date column of a loaded range), or ""
// when the host does not give one or gives "General".
std::string firstCellNumberFormat(const host::HostRange& selection);

}  // namespace orlenta::app
