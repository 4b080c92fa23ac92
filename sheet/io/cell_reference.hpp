// Column letters and "A1" cell references as spreadsheet files write them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "sheet/a1_address.hpp"

namespace orlenta::sheet::io {

// "A" for 1, "Z" for 26, "AA" for 27, "XFD" for 16384.
using sheet::columnLetters;

// A parsed reference; row or column may lie beyond the sheet (the caller reports it).
using ParsedReference = sheet::CellReferenceText;
// Reads "B7" (letters, then digits, nothing else); nullopt when it is not such a reference.
[[nodiscard]] std::optional<ParsedReference> parseCellReference(std::string_view text);

}  // namespace orlenta::sheet::io
