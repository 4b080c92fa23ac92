// The description lines that open the estimation and forecast reports.
#pragma once

#include <string_view>

#include "arima/model.hpp"
#include "arima/report_sink.hpp"
#include "arima/reports/panel_texts.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::arima {

// Appends lines 1–9: title + "\n", rangeLabel + address + "\n", "MODEL DESCRIPTION : \n", the AR,
// MA and DIF texts of the panel the model was read from, the constant, transformation and
// back-forecast lines of the prepared model.
void appendModelDescription(ReportSink& report, std::string_view title, std::string_view rangeLabel,
                            std::string_view address, const ModelPanelTexts& texts, const ArimaModel& model,
                            const text::LocaleSettings& locale);

}  // namespace orlenta::arima
