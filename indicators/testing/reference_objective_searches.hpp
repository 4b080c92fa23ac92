// The plain loops of the three searches with an objective (search_objective.hpp): every line
// recomputed as the dialogs' loops recompute it, the scored trader stepped through every position,
// and the best kept by "figure > best". The yardstick of the fast searches with an objective.
#pragma once

#include <cstdint>

#include "indicators/search_objective.hpp"
#include "indicators/search_types.hpp"
#include "numeric/arrays.hpp"

namespace orlenta {

SearchOutcome<MovingAverageLengths> referenceMovingAverageSearch(
    const RealVector& workSeries, const RealVector& values, std::int32_t nobs, IntRange first, IntRange second,
    const SearchObjective& objective, const SearchControl<MovingAverageLengths>& control = {});
SearchOutcome<RsiParameters> referenceRsiSearch(const RealVector& workSeries, const RealVector& values,
                                                std::int32_t nobs, IntRange length, IntRange top, IntRange bottom,
                                                const SearchObjective& objective,
                                                const SearchControl<RsiParameters>& control = {});
SearchOutcome<MacdLengths> referenceMacdSearch(const RealVector& workSeries, const RealVector& values,
                                               std::int32_t nobs, IntRange first, IntRange second, IntRange envelope,
                                               const SearchObjective& objective,
                                               const SearchControl<MacdLengths>& control = {});

}  // namespace orlenta
