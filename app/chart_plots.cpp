#include "app/chart_plots.hpp"

#include <algorithm>

namespace orlenta::app {

namespace {

// Number of positions that can be plotted against OBSY from a vector.
std::int32_t plottable(const SeriesSlots& slots, std::int32_t nobs, std::size_t vectorSize) {
  const auto limit = std::min(slots.points(Slot::OBSY).size(), vectorSize);
  return static_cast<std::int32_t>(std::min<std::size_t>(static_cast<std::size_t>(std::max(nobs, 0)), limit));
}

double xOfPosition(const SeriesSlots& slots, std::int32_t i) {
  return slots.points(Slot::OBSY)[static_cast<std::size_t>(i - 1)].x;
}

}  // namespace

void plotMovingAverages(SeriesSlots& slots, std::span<const double> maFirst, std::span<const double> maSecond,
                        std::int32_t nobs, std::int32_t l1, std::int32_t l2) {
  slots.clear(Slot::XMA1);
  slots.clear(Slot::XMA2);
  slots.clearIndicatorSlots();
  const std::int32_t n = plottable(slots, nobs, std::min(maFirst.size(), maSecond.size()));
  for (std::int32_t i = 1; i <= n; ++i) {
    const double x = xOfPosition(slots, i);
    const auto k = static_cast<std::size_t>(i - 1);
    if (i >= l1) slots.add(Slot::XMA1, x, maFirst[k]);
    if (i >= l2) slots.add(Slot::XMA2, x, maSecond[k]);
  }
}

void plotRsi(SeriesSlots& slots, std::span<const double> rsi, std::int32_t nobs, std::int32_t length, std::int32_t top,
             std::int32_t bottom) {
  slots.clearIndicatorSlots();
  const std::int32_t n = plottable(slots, nobs, rsi.size());
  for (std::int32_t i = 1; i <= n; ++i) {
    const double x = xOfPosition(slots, i);
    if (i >= length) slots.add(Slot::XRSI, x, rsi[static_cast<std::size_t>(i - 1)]);
    slots.add(Slot::XRSILOW, x, top);
    slots.add(Slot::XRSIHIGH, x, bottom);
  }
}

void plotMacd(SeriesSlots& slots, std::span<const double> macdLine, std::span<const double> envelope,
              std::int32_t nobs) {
  slots.clearIndicatorSlots();
  const std::int32_t n = plottable(slots, nobs, std::min(macdLine.size(), envelope.size()));
  for (std::int32_t i = 2; i <= n; ++i) {
    const double x = xOfPosition(slots, i);
    const auto k = static_cast<std::size_t>(i - 1);
    slots.add(Slot::XMACD, x, macdLine[k]);
    slots.add(Slot::XMACDSIG, x, envelope[k]);
  }
}

void plotTransformed(SeriesSlots& slots, std::span<const double> transformed, std::span<const double> dates,
                     std::int32_t nobs, std::int32_t columnCount) {
  slots.clear(Slot::OBSY);
  slots.clear(Slot::XMA1);
  slots.clear(Slot::XMA2);
  const bool withDates = columnCount > 1;
  auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(nobs, 0)), transformed.size());
  if (withDates) n = std::min(n, dates.size());
  for (std::size_t k = 0; k < n; ++k) {
    const double x = withDates ? dates[k] : static_cast<double>(k + 1);
    slots.add(Slot::OBSY, x, transformed[k]);
  }
}

void copyPlottedSeries(const SeriesSlots& slots, std::span<double> workSeries) {
  const auto& obsy = slots.points(Slot::OBSY);
  const auto n = std::min(obsy.size(), workSeries.size());
  for (std::size_t k = 0; k < n; ++k) workSeries[k] = obsy[k].y;
}

}  // namespace orlenta::app
