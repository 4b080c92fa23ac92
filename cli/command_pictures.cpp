#include "cli/command_pictures.hpp"

#include "app/pictures/correlogram_picture.hpp"
#include "app/pictures/forecast_input.hpp"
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
  const ArimaOptions& a = c.options.arima;
  pictures::buildForecastPicture(
      *c.picture, pictures::forecastPictureInput(c.workspace, series, result, {a.ar, a.dif, a.ma, a.log}));
}

namespace {

pictures::SlotsPictureOptions slotsOptions(const CommandContext& c) {
  pictures::SlotsPictureOptions options;
  options.title = c.workspace.title;
  options.observationsHaveDates = c.workspace.columnCount > 1;
  if (const auto rule = indicatorRule(c.options.command)) {
    options.lowerBand = app::withIndicator(*rule, [](const auto& indicator) { return indicator.lowerBand; });
  }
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
