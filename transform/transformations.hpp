// What the transformations dialog's OK button computes for each choice, as plain functions shared by
// the dialog and the batch tool: each takes the plotted series and its count and returns the new
// series of nobs points (the dialog draws it into the observed slot), or nothing when the
// transformation failed after showing its message (the chart is then left as it was).
// Out-of-range parameters are refused with InvalidArgument before anything is computed.
#pragma once

#include <cstdint>
#include <optional>

#include "numeric/arrays.hpp"
#include "numeric/message_sink.hpp"

namespace orlenta {

// "Smooth" with order k: centredSmooth.
RealVector smoothedSeries(const RealVector& workSeries, std::int32_t nobs, std::int32_t order);

// "Zig-Zag" with percentage P: zigZag.
RealVector zigZagSeries(const RealVector& workSeries, std::int32_t nobs, double percent);

// "Detrend" with degree p: polynomialDetrend; nothing when the normal matrix is singular.
std::optional<RealVector> detrendedSeries(const RealVector& workSeries, std::int32_t nobs, std::int32_t degree,
                                          MessageSink& messages);

// "Difference" with lag d: lagDifference.
RealVector differencedSeries(const RealVector& workSeries, std::int32_t nobs, std::int32_t lag);

// "Log the series": logTransform; nothing when a value is not greater than 0.
std::optional<RealVector> loggedSeries(const RealVector& workSeries, std::int32_t nobs, MessageSink& messages);

}  // namespace orlenta
