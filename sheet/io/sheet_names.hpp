// Sheet names XLSX files can hold, and making a name from a file name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/workbook.hpp"

namespace orlenta::sheet::io {

inline constexpr std::size_t maxSheetNameLength = 31;

// Why XLSX cannot hold this name (empty, too long, a forbidden character, reserved); nullopt when it can.
[[nodiscard]] std::optional<std::string> sheetNameProblem(std::string_view name);

// The first problem among the sheet names of a workbook, duplicates ignoring case included.
[[nodiscard]] std::optional<std::string> sheetNamesProblem(const std::vector<std::string>& names);

// A name XLSX can hold made from any text (such as a file's stem): forbidden characters
// become "_", the length is cut to 31 characters, an empty result becomes "Sheet1".
[[nodiscard]] std::string sanitizeSheetName(std::string_view text);

// Appends a sheet read from a file; an empty or repeated name is a FormatProblem.
Sheet& appendFileSheet(Workbook& workbook, const std::string& name);

}  // namespace orlenta::sheet::io
