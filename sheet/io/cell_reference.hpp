// Column letters and "A1" cell references as spreadsheet files write them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orlenta::sheet::io {

// "A" for 1, "Z" for 26, "AA" for 27, "XFD" for 16384.
[[nodiscard]] std::string columnLetters(std::int32_t column);

// A parsed reference; row or column may lie beyond the sheet (the caller reports it).
struct ParsedReference {
  std::int64_t row = 0;
  std::int64_t column = 0;
};
// Reads "B7" (letters, then digits, nothing else); nullopt when it is not such a reference.
[[nodiscard]] std::optional<ParsedReference> parseCellReference(std::string_view text);

}  // namespace orlenta::sheet::io
