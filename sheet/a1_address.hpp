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
// A cell reference as written: column letters, then row digits. Letters of either case; with
// dollarsAllowed each part may follow a "$" ("$B$12", "B$12"). Row and column are capped at 2^40
// instead of overflowing and may lie beyond the sheet (the caller decides). nullopt when the text
// is not such a reference or the row is 0.
struct CellReferenceText {
  std::int64_t row = 0;
  std::int64_t column = 0;
};
[[nodiscard]] std::optional<CellReferenceText> readCellReference(std::string_view text, bool dollarsAllowed);
// A range as typed: the rectangle "A2:B145" or "$A$2:$B$145" (corners in either order), one cell
// "C7", or whole columns "A:B"; nullopt when the text is not such a range of the sheet's size.
[[nodiscard]] std::optional<Range> parseRangeAddress(std::string_view text);
// A range as typed with or without its sheet: "Sheet1!A2:B145", "'My data'!A2:B145" (the quotes
// taken off the name) or "A2:B145" (no sheet). The range part is not checked.
struct SheetRangeText {
  std::optional<std::string> sheet;
  std::string range;
};
[[nodiscard]] SheetRangeText splitSheetName(std::string_view text);
// First and last column of "A", "A:A", "b:f" or "$B:$F"; nullopt when not a column span of the sheet.
[[nodiscard]] std::optional<std::pair<std::int32_t, std::int32_t>> parseColumnSpan(std::string_view text);

}  // namespace orlenta::sheet
