// The numbers of a command line that the analyses refuse whatever the data (a horizon of 0, a
// negative length or percentage, a back-forecast longer than the largest allowed): found before
// the workbook is opened, so they are usage errors and nothing runs.
#pragma once

#include <optional>
#include <string>

#include "cli/options.hpp"

namespace orlenta::cli {

// The usage error for the first such number ("--horizon: ..."), or nothing when all are sound.
std::optional<std::string> refusedNumber(const BatchOptions& options);

}  // namespace orlenta::cli
