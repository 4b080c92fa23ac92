// After an indicator command's lines: the back-test report of the graphed run and, with
// --walk-forward, the walk-forward of the search ranges; as text and as JSON.
#pragma once

#include "app/indicators.hpp"
#include "cli/command_context.hpp"

namespace orlenta::cli {

// The run graphed with these parameters, of their rule.
void reportBacktest(CommandContext& context, const app::IndicatorCombination& parameters);

}  // namespace orlenta::cli
