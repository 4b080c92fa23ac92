// Options of the indicator commands' trading costs, search objective and risk figures:
// --commission X[%], --slippage X, --objective profit|net|sharpe|factor, --min-trades N,
// --periods-per-year N.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/options.hpp"

namespace orlenta::cli {

// True for the options this file parses.
bool isCostOption(std::string_view name);

// Applies one of them; false with a message when its value is malformed or out of range.
bool applyCostOption(std::string_view name, std::string_view value, BatchOptions& options, std::string& error);

// What is wrong with them taken together (an objective or a minimum of trades with neither --search
// nor --walk-forward to use it), if anything.
std::optional<std::string> checkCostOptions(const BatchOptions& options);

}  // namespace orlenta::cli
