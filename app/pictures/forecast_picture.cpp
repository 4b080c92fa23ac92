#include "app/pictures/forecast_picture.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "app/pictures/chart_window_style.hpp"
#include "arima/date_steps.hpp"

namespace orlenta::pictures {

namespace {

constexpr chart::Color fanColor = chart::Color::fromRgb(70, 130, 200, 80);
constexpr chart::Color forecastColor = chart::colors::blue;
constexpr chart::Color actualColor = chart::colors::red;

// The x of positions (1-based): their dates, continued past the last one at the dates' regular
// step, as the results sheet dates its forecasts; the positions themselves when the series has no
// dates or they have no regular step.
class Positions {
 public:
  explicit Positions(std::span<const double> dates) : step_(arima::regularDateStep(dates)) {
    if (step_) dates_ = dates;
  }
  [[nodiscard]] bool dated() const { return step_.has_value(); }
  [[nodiscard]] double x(std::int64_t t) const {
    if (!step_) return static_cast<double>(t);
    const auto n = static_cast<std::int64_t>(dates_.size());
    if (t >= 1 && t <= n) return dates_[static_cast<std::size_t>(t - 1)];
    return t > n ? arima::stepDate(dates_.back(), *step_, t - n) : arima::stepDate(dates_.front(), *step_, t - 1);
  }

 private:
  std::optional<arima::DateStep> step_;
  std::span<const double> dates_;
};

}  // namespace

std::int32_t historyLength(std::int32_t origin, std::int32_t horizon, std::int32_t season) {
  const std::int64_t wanted = std::max<std::int64_t>({3LL * std::max(season, 0), 2LL * std::max(horizon, 0), 24});
  if (origin <= wanted + wanted / 2) return std::max(origin, 0);
  return static_cast<std::int32_t>(wanted);
}

void buildForecastPicture(chart::Chart& chart, const ForecastPictureInput& in) {
  applyChartWindowStyle(chart);
  chart.title().lines = in.titleLines;
  chart.title().font.pointSize = 10.0;

  const auto n = static_cast<std::int64_t>(in.observations.size());
  const std::int64_t origin = std::clamp<std::int64_t>(in.origin, 0, n);
  const Positions positions(in.dates.size() >= static_cast<std::size_t>(n) ? in.dates.first(static_cast<std::size_t>(n))
                                                                           : std::span<const double>{});

  chart::Series& band = chart.addSeries(boundsName, chart::SeriesKind::Band, fanColor);
  chart::Series& observed = chart.addSeries(observedName, chart::SeriesKind::FastLine, chart::colors::black);
  chart::Series& actual = chart.addSeries(actualName, chart::SeriesKind::FastLine, actualColor);
  chart::Series& forecast = chart.addSeries(forecastName, chart::SeriesKind::FastLine, forecastColor);
  for (chart::Series* s : {&band, &observed, &actual, &forecast}) s->setXDateTime(positions.dated());
  if (!positions.dated()) chart.bottom().setValueFormat("0");
  chart.left().setValueFormat("#,##0.##");
  chart.left().setRoundFirstLabel(true);
  chart.left().setLabelSeparation(50);

  const std::int32_t shown = in.history > 0 ? in.history
                                            : historyLength(static_cast<std::int32_t>(origin),
                                                            static_cast<std::int32_t>(in.rows.size()), in.season);
  const std::int64_t first = std::max<std::int64_t>(1, origin - shown + 1);
  for (std::int64_t t = first; t <= origin; ++t) {
    observed.add(positions.x(t), in.observations[static_cast<std::size_t>(t - 1)]);
  }

  // The fan opens at the origin's observation.
  if (origin >= 1) {
    const double y = in.observations[static_cast<std::size_t>(origin - 1)];
    if (std::isfinite(y)) {
      band.addRange(positions.x(origin), y, y);
      forecast.add(positions.x(origin), y);
      if (std::any_of(in.rows.begin(), in.rows.end(), [](const auto& r) { return r.actual.has_value(); })) {
        actual.add(positions.x(origin), y);
      }
    }
  }
  std::int64_t firstUnbounded = 0;
  for (const arima::ForecastRow& row : in.rows) {
    const double x = positions.x(row.caseNumber);
    band.addRange(x, row.lower, row.upper);
    forecast.add(x, row.forecast);
    if (row.actual) actual.add(x, *row.actual);
    if (firstUnbounded == 0 && !(std::isfinite(row.lower) && std::isfinite(row.upper))) {
      firstUnbounded = row.caseNumber;
    }
  }
  if (firstUnbounded != 0) {
    chart.title().lines.push_back("The 95% bounds are not finite from case " + std::to_string(firstUnbounded) +
                                  " on: not shaded there.");
  }
}

std::vector<std::string> forecastTitle(const std::string& subject) {
  return {subject, "Black: observations.  Blue: forecasts.  Shaded: 95% bounds.  Red: actual values."};
}

}  // namespace orlenta::pictures
