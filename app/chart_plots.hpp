// How the indicator dialogs' "GRAPH" and the transformations dialog fill the series slots.
#pragma once

#include <cstdint>
#include <span>

#include "app/series_slots.hpp"

namespace orlenta::app {

// The vectors are 0-based views of the 1-based workspace vectors (element i-1 is position i).
// Positions beyond a vector or beyond the points of OBSY are not plotted.

// Empties XMA1, XMA2 and every indicator slot; XMA1 gets (X, maFirst[i]) from position l1,
// XMA2 gets (X, maSecond[i]) from position l2, X being the X of point i of OBSY.
void plotMovingAverages(SeriesSlots& slots, std::span<const double> maFirst, std::span<const double> maSecond,
                        std::int32_t nobs, std::int32_t l1, std::int32_t l2);

// Empties every indicator slot; XRSI gets the RSI from position length; XRSILOW carries the top
// level and XRSIHIGH the bottom level over every position.
void plotRsi(SeriesSlots& slots, std::span<const double> rsi, std::int32_t nobs, std::int32_t length, std::int32_t top,
             std::int32_t bottom);

// Empties every indicator slot; XMACD and XMACDSIG get the MACD and envelope lines from position 2.
void plotMacd(SeriesSlots& slots, std::span<const double> macdLine, std::span<const double> envelope,
              std::int32_t nobs);

// Replaces OBSY by the transformed series and empties XMA1 and XMA2: X is dates[i] when
// columnCount > 1, else the position i.
void plotTransformed(SeriesSlots& slots, std::span<const double> transformed, std::span<const double> dates,
                     std::int32_t nobs, std::int32_t columnCount);

// The Y values of the first nobs points of OBSY (what syncWorkSeriesFromChart copies).
void copyPlottedSeries(const SeriesSlots& slots, std::span<double> workSeries);

}  // namespace orlenta::app
