#include "app/backtest_settings.hpp"

#include <cmath>

#include "arima/date_steps.hpp"
#include "numeric/invalid_argument.hpp"
#include "toolkit/text/civil_date.hpp"

namespace orlenta::app {

namespace {

constexpr double daysPerYear = 365.25;

// Every date a whole weekday, each the next weekday after the one before.
bool everyWeekday(const std::vector<double>& dates) {
  if (dates.size() < 2) return false;
  for (std::size_t i = 0; i < dates.size(); ++i) {
    const double d = dates[i];
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 1e10) return false;
    const int weekday = text::civilDateOfSerial(static_cast<std::int64_t>(d)).weekday;
    if (weekday == 0 || weekday == 6) return false;
    if (i > 0 && d - dates[i - 1] != (weekday == 1 ? 3.0 : 1.0)) return false;
  }
  return true;
}

std::string number(std::int32_t n) { return std::to_string(n); }

}  // namespace

std::vector<double> positionDates(const Workspace& w) {
  if (w.columnCount < 2 || w.dates.size() < w.nobs) return {};
  return std::vector<double>(w.dates.data(), w.dates.data() + w.nobs);
}

std::optional<PeriodsPerYear> periodsPerYearOfDates(const std::vector<double>& dates) {
  if (everyWeekday(dates)) return PeriodsPerYear{daysPerYear * 5.0 / 7.0, "weekday dates"};
  const auto step = arima::regularDateStep(dates);
  if (!step) return std::nullopt;
  if (step->unit == arima::DateStep::Unit::months) {
    return PeriodsPerYear{12.0 / step->count, step->count == 1 ? std::string("monthly dates")
                                                               : "dates every " + number(step->count) + " months"};
  }
  return PeriodsPerYear{daysPerYear / step->count,
                        step->count == 1 ? std::string("daily dates") : "dates every " + number(step->count) + " days"};
}

void checkPeriodsPerYear(std::optional<double> setting) {
  if (setting && !(std::isfinite(*setting) && *setting > 0.0))
    throw InvalidArgument("Periods per year must be a number above 0");
}

std::optional<PeriodsPerYear> periodsPerYear(const Workspace& w, std::optional<double> setting) {
  checkPeriodsPerYear(setting);
  if (setting) return PeriodsPerYear{*setting, "setting"};
  return periodsPerYearOfDates(positionDates(w));
}

RiskFigures workspaceRiskFigures(const Workspace& w, const BacktestReport& report,
                                 const std::optional<PeriodsPerYear>& periods) {
  const std::vector<double> dates = positionDates(w);
  return riskFigures(report, periods ? std::optional<double>(periods->value) : std::nullopt, dates);
}

}  // namespace orlenta::app
