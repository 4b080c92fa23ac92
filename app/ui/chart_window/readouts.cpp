#include "app/ui/chart_window/readouts.hpp"

#include <cmath>

#include "toolkit/text/format.hpp"
#include "toolkit/text/number_format.hpp"

namespace orlenta::app::ui {
namespace {

// The last day of year 9999, the latest date shown.
constexpr double lastDateSerial = 2958465.0;

}  // namespace

std::string shortDate(double serial, const text::LocaleSettings& locale) {
  if (!std::isfinite(serial) || serial < 0.0 || serial >= lastDateSerial + 1.0) return {};
  return text::formatDate(locale.shortDateFormat, serial);
}

std::string chartReadout(const chart::Chart& chart, const chart::Series& obsy, const chart::Series& xrsi,
                         chart::AxisId indicatorAxis, double x, double y) {
  const double ox = chart.screenToValue(obsy.horizontalAxis(), x);
  const double oy = chart.screenToValue(obsy.verticalAxis(), y);
  const double ry = chart.screenToValue(xrsi.verticalAxis(), y);
  return "Date : " + chart.labelText(obsy.horizontalAxis(), ox) + " Top : " + chart.labelText(indicatorAxis, oy) +
         " , Bottom : " + chart.labelText(indicatorAxis, ry);
}

std::string windowReadout(const chart::Chart& chart, const chart::Series& xma1, std::int32_t nobs, double x, double y,
                          const text::LocaleSettings& locale) {
  const double date = chart.screenToValue(xma1.horizontalAxis(), x);
  const double value = chart.screenToValue(xma1.verticalAxis(), y);
  return "Data : " + std::to_string(nobs) + " Top : " + shortDate(date, locale) + " , " +
         text::formatText("%10.3f", {value}, locale);
}

}  // namespace orlenta::app::ui
