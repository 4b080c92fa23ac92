// Plain single-thread transcriptions of the indicator loops, the back-tests and the three searches:
// the yardstick the fast routines must match bit for bit (tests, benchmarks). Same checks and outcome.
#pragma once

#include <cstdint>

#include "indicators/search_types.hpp"
#include "numeric/arrays.hpp"

namespace orlenta {

// One scalar loop each, 1-based, exactly as the routines are described.
void referenceSimpleMovingAverage(const RealVector& input, std::int32_t n, std::int32_t length, RealVector& output);
void referenceExponentialAverage(const RealVector& input, std::int32_t n, std::int32_t length, RealVector& output);
void referenceMacdDifference(const RealVector& input, std::int32_t n, std::int32_t first, std::int32_t second,
                             RealVector& output);
void referenceRelativeStrengthIndex(const RealVector& input, std::int32_t n, std::int32_t length, RealVector& output);
double referenceCrossoverProfit(const RealVector& prices, std::int32_t first, std::int32_t last,
                                const RealVector& lineA, const RealVector& lineB);
double referenceBandProfit(const RealVector& prices, const RealVector& oscillator, std::int32_t first,
                           std::int32_t last, std::int32_t top, std::int32_t bottom);

// The searches' loops as written: every line recomputed where the loops recompute it, progress after
// every test, the cancel flag checked before every test.
SearchOutcome<MovingAverageLengths> referenceMovingAverageSearch(
    const RealVector& workSeries, const RealVector& values, std::int32_t nobs, IntRange first, IntRange second,
    const SearchControl<MovingAverageLengths>& control = {});
SearchOutcome<RsiParameters> referenceRsiSearch(const RealVector& workSeries, const RealVector& values,
                                                std::int32_t nobs, IntRange length, IntRange top, IntRange bottom,
                                                const SearchControl<RsiParameters>& control = {});
SearchOutcome<MacdLengths> referenceMacdSearch(const RealVector& workSeries, const RealVector& values,
                                               std::int32_t nobs, IntRange first, IntRange second, IntRange envelope,
                                               const SearchControl<MacdLengths>& control = {});

}  // namespace orlenta
