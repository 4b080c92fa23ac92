// The host's A1 notation: column letters, absolute addresses, and column spans such as "B:F".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "sheet/workbook.hpp"

namespace orlenta::sheet {

// "A" for 1, "Z" for 26, "AA" for 27, "XFD" for maxColumns.
[[nodiscard]] std::string columnLetters(std::int32_t column);
// Absolute address: "$C$7" for one cell, "$A$1:$B$100" for a rectangle, "$B:$F" for whole columns.
[[nodiscard]] std::string absoluteAddress(const Range& range);
// First and last column of "A", "A:A", "b:f" or "$B:$F"; nullopt when not a column span of the sheet.
[[nodiscard]] std::optional<std::pair<std::int32_t, std::int32_t>> parseColumnSpan(std::string_view text);

}  // namespace orlenta::sheet
