#include "cli/command_pictures.hpp"

#include "app/pictures/correlogram_picture.hpp"
#include "app/pictures/forecast_picture.hpp"
#include "app/pictures/model_texts.hpp"
#include "app/pictures/slots_picture.hpp"

namespace orlenta::cli {

namespace {

std::string modelText(const ArimaOptions& a) { return pictures::modelCaption(a.ar, a.dif, a.ma, a.log); }

}  // namespace

void drawCorrelogram(CommandContext& c, std::span<const arima::CorrelogramRow> rows, const std::string& subject) {
  if (c.picture == nullptr) return;
  pictures::buildCorrelogramPicture(*c.picture, rows, pictures::correlogramTitle(subject + modelText(c.options.arima)));
}

void drawForecast(CommandContext& c, const arima::ForecastResult& result) {
  if (c.picture == nullptr) return;
  const RealVector series = c.workspace.workSeries();
  const std::vector<double> dates = c.workspace.columnCount > 1 ? c.workspace.horizontal() : std::vector<double>{};
  pictures::ForecastPictureInput input;
  input.observations = series.span();
  input.dates = dates;
  input.origin = result.origin;
  input.rows = result.rows;
  input.season = pictures::longestLag({c.options.arima.ar, c.options.arima.dif, c.options.arima.ma});
  input.titleLines = pictures::forecastTitle("Forecasts of " + c.workspace.address + " from case " +
                                             std::to_string(result.origin) + modelText(c.options.arima));
  pictures::buildForecastPicture(*c.picture, input);
}

namespace {

pictures::SlotsPictureOptions slotsOptions(const CommandContext& c) {
  pictures::SlotsPictureOptions options;
  options.title = c.workspace.title;
  options.observationsHaveDates = c.workspace.columnCount > 1;
  options.lowerBand = c.options.command == Command::rsi || c.options.command == Command::macd;
  return options;
}

}  // namespace

void drawSlots(CommandContext& c) {
  if (c.picture == nullptr) return;
  pictures::buildSlotsPicture(*c.picture, c.workspace.slots, slotsOptions(c));
}

void drawBacktest(CommandContext& c, const BacktestReport& report, const pictures::WalkForwardEquity* walkForward) {
  if (c.picture == nullptr) return;
  const std::vector<double> horizontal = c.workspace.horizontal();
  pictures::EquityPanelInput input;
  input.report = &report;
  input.walkForward = walkForward;
  input.horizontal = horizontal;
  input.dated = c.workspace.columnCount > 1;
  pictures::buildBacktestPicture(*c.picture, c.workspace.slots, slotsOptions(c), input);
}

}  // namespace orlenta::cli
