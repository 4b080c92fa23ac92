// After an indicator command's lines: the back-test report of the graphed run and, with
// --walk-forward, the walk-forward of the search ranges; as text and as JSON.
#pragma once

#include "cli/command_context.hpp"
#include "indicators/search_types.hpp"

namespace orlenta::cli {

void reportMovingAverageBacktest(CommandContext& context, const MovingAverageLengths& lengths);
void reportRsiBacktest(CommandContext& context, const RsiParameters& parameters);
void reportMacdBacktest(CommandContext& context, const MacdLengths& lengths);

}  // namespace orlenta::cli
