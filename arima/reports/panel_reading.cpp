// The panels' texts as the engine's typed input.
#include "arima/reports/panel_reading.hpp"

#include <cstdlib>

#include "arima/lag_parser.hpp"
#include "arima/series_preparation.hpp"
#include "toolkit/text/conversion.hpp"

namespace orlenta::arima {

namespace {

// The model's texts, with the series' checks between them when there is a series.
ModelDefinition readModel(const ModelPanelTexts& texts, const SeriesInput* series) {
  // A null series skips both series checks below, so the texts alone decide. The boxes are read
  // one at a time and the first fault leaves by exception, which makes the order of these
  // statements the order of refusals.
  ModelDefinition definition;
  definition.constant = texts.constant;
  definition.logarithm = texts.logarithm;
  definition.backcastLength = readBackcastLength(texts.backcastText);
  if (series && texts.logarithm) checkLogarithms(series->workSeries, series->nobs);
  definition.dif = parseLagGroups(texts.difText, LagTextKind::differencing, difBoxName);
  // Needs the parsed definition.dif, so it can't move up; below the AR parse, a bad AR text would
  // be reported first.
  if (series) checkDifferencingLength(definition.dif, series->nobs);
  definition.ar = parseLagGroups(texts.arText, LagTextKind::coefficients, arBoxName);
  definition.ma = parseLagGroups(texts.maText, LagTextKind::coefficients, maBoxName);
  return definition;
}

}  // namespace

std::int64_t readBackcastLength(std::string_view text) {
  // Widened before the sign is dropped: "-12" gives 12, and -2147483648 gives 2147483648, which a
  // 32-bit absolute value can't hold, so that the length check sees it and refuses it.
  const std::int64_t length = std::llabs(static_cast<long long>(text::strToInt(text)));
  checkBackcastLength(length);
  return length;
}

ModelDefinition readModelTexts(const ModelPanelTexts& texts) { return readModel(texts, nullptr); }

ModelDefinition readModelDefinition(const ModelPanelTexts& texts, const SeriesInput& series) {
  return readModel(texts, &series);
}

IdentificationInput readIdentificationPanel(const IdentificationPanelValues& panel, const SeriesInput& series) {
  // Must stay first, since the logarithm check below reads workSeries up to nobs.
  checkSeriesInput(series);
  IdentificationInput input;
  input.lags = text::strToInt(panel.lagsText);
  input.logarithm = panel.logarithm;
  if (panel.logarithm) checkLogarithms(series.workSeries, series.nobs);
  input.differencing = parseLagGroups(panel.differencingText, LagTextKind::differencing, differencingBoxName);
  return input;
}

}  // namespace orlenta::arima
