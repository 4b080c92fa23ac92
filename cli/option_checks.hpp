// The numbers of a command line that the analyses refuse whatever the data (a horizon of 0, a
// negative length or percentage, a back-forecast longer than the largest allowed): found before
// the workbook is opened, so they are usage errors and nothing runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/options.hpp"

namespace orlenta::cli {

// The most tests one parameter search (or a walk-forward's searches together) may run: beyond it
// a search would run for hours on an ordinary series, and is refused before anything is read.
inline constexpr std::int64_t searchTestLimit = 1'000'000'000;

// The usage error for the first such number ("--horizon: ..."), or nothing when all are sound.
std::optional<std::string> refusedNumber(const BatchOptions& options);

}  // namespace orlenta::cli
