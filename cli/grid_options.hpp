// Options of the searches over grids: the order selection's bounds and criterion, and the
// walk-forward of the indicator searches.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/options.hpp"

namespace orlenta::cli {

// True for the options this file parses (--top only with select; the RSI's --top is a level).
bool isGridOption(std::string_view name, Command command);

// Applies one of them; false with a message when its value is malformed.
bool applyGridOption(std::string_view name, std::string_view value, BatchOptions& options, std::string& error);

// What is wrong with the options taken together (--in-sample without --walk-forward), if anything.
std::optional<std::string> checkGridOptions(const BatchOptions& options);

}  // namespace orlenta::cli
