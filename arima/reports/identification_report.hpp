// The identification command ("Calculate"): the identification report of the current series.
#pragma once

#include "arima/identification.hpp"
#include "arima/report_sink.hpp"
#include "arima/reports/panel_texts.hpp"
#include "numeric/message_sink.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::arima {

// Clears the report, analyses the series as the identification panel says and writes the
// report (header, summary, one coloured correlogram row per lag). A conversion error or a
// refusal is shown through messages before anything is written, and the report stays cleared.
// Returns the numbers of the report (status refused with the message otherwise).
IdentificationResult runIdentification(const IdentificationPanelValues& panel, const SeriesInput& series,
                                       ReportSink& report, MessageSink& messages,
                                       const text::LocaleSettings& locale = {});

}  // namespace orlenta::arima
