// The three parameter searches ("GO!"): every combination of the ranges is back-tested and the most
// profitable one, first in loop order on equal profits, is returned.
//
// workSeries is what the indicators are computed on, values what the trades are priced on; both must
// hold nobs points. Each non-empty range is checked as the indicator routine would check its length
// (InvalidArgument before anything is computed); an inverted range is valid and tests nothing.
// The fast searches compute each distinct line once, spread the tests over all cores and give exactly
// the results of the plain loops in testing/reference_searches.hpp, whatever the thread count.
//
// Each search also comes with an objective (search_objective.hpp): the outcome's bestProfit is then
// the objective's figure of the best combination, and the costs are those the objective's trades pay.
// The objective is checked after the ranges; the profit objective without a minimum of trades is the
// search without an objective, bit for bit and as fast.
#pragma once

#include <cstdint>

#include "indicators/search_objective.hpp"
#include "indicators/search_types.hpp"
#include "numeric/arrays.hpp"

namespace orlenta {

// First length outer, second inner; each pair back-tested by crossoverProfit from max(L1, L2) to nobs.
SearchOutcome<MovingAverageLengths> movingAverageSearch(const RealVector& workSeries, const RealVector& values,
                                                        std::int32_t nobs, IntRange first, IntRange second,
                                                        const SearchControl<MovingAverageLengths>& control = {});

// Length outer, top level, bottom level inner; each back-tested by bandProfit from the length to nobs.
// A non-empty length range must lie inside 2..nobs.
SearchOutcome<RsiParameters> rsiSearch(const RealVector& workSeries, const RealVector& values, std::int32_t nobs,
                                       IntRange length, IntRange top, IntRange bottom,
                                       const SearchControl<RsiParameters>& control = {});

// First length outer, second, envelope inner; the MACD line against its envelope by crossoverProfit
// from position 2 to nobs.
SearchOutcome<MacdLengths> macdSearch(const RealVector& workSeries, const RealVector& values, std::int32_t nobs,
                                      IntRange first, IntRange second, IntRange envelope,
                                      const SearchControl<MacdLengths>& control = {});

SearchOutcome<MovingAverageLengths> movingAverageSearch(const RealVector& workSeries, const RealVector& values,
                                                        std::int32_t nobs, IntRange first, IntRange second,
                                                        const SearchObjective& objective,
                                                        const SearchControl<MovingAverageLengths>& control = {});
SearchOutcome<RsiParameters> rsiSearch(const RealVector& workSeries, const RealVector& values, std::int32_t nobs,
                                       IntRange length, IntRange top, IntRange bottom, const SearchObjective& objective,
                                       const SearchControl<RsiParameters>& control = {});
SearchOutcome<MacdLengths> macdSearch(const RealVector& workSeries, const RealVector& values, std::int32_t nobs,
                                      IntRange first, IntRange second, IntRange envelope,
                                      const SearchObjective& objective, const SearchControl<MacdLengths>& control = {});

}  // namespace orlenta
