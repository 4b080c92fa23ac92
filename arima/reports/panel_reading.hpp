// Reading the panels' texts into the engine's typed input, refusing what the commands refuse in
// the order they always refused it.
#pragma once

#include <cstdint>
#include <string_view>

#include "arima/identification.hpp"
#include "arima/model_definition.hpp"
#include "arima/reports/panel_texts.hpp"
#include "arima/series_input.hpp"

namespace orlenta::arima {

// The back-forecast box: the absolute value of its integer (in 64 bits). Throws
// text::ConversionError for a text that is not an integer and ModelError (Box BckFrcst) for a
// length above 100,000.
std::int64_t readBackcastLength(std::string_view text);

// The model of a panel's boxes: the back-forecast box, then the DIF, AR and MA texts
// (parseLagGroups, with their refusals and conversion errors).
ModelDefinition readModelTexts(const ModelPanelTexts& texts);

// readModelTexts with the refusals of prepareArimaModel on the series' values in between, so
// that the first fault in this order is the one shown: the back-forecast box, logarithms of a
// value at or below 0, the DIF text, differencing that leaves fewer than 2 observations, the AR
// text, the MA text. The series has been checked (checkSeriesInput).
ModelDefinition readModelDefinition(const ModelPanelTexts& texts, const SeriesInput& series);

// The identification panel, faults in this order: no series (noSeriesMessage), a number of
// lags that is not an integer, logarithms of a value at or below 0, the differencing text.
IdentificationInput readIdentificationPanel(const IdentificationPanelValues& panel, const SeriesInput& series);

}  // namespace orlenta::arima
