// Reading CSV text (comma, semicolon or tab separated) into a workbook of one sheet.
#pragma once

#include <string>
#include <string_view>

#include "sheet/io/expansion_budget.hpp"
#include "sheet/workbook.hpp"

namespace orlenta::sheet::io {

// The separator the first lines use most consistently, quotes respected; ',' when none shows.
[[nodiscard]] char detectSeparator(std::string_view text);

// Reads the bytes of a CSV file into one sheet of that name. The separator is the one a first
// line "sep=X" names, else the one detected. Fields that are wholly a number
// become numbers, ISO dates ("2020-01-31", optionally with a time) become date serials with a
// date format, anything else text. Problems (binary data, an unterminated quote, cells beyond
// the sheet's limits, more memory than the limits allow) throw FormatProblem.
[[nodiscard]] Workbook readCsv(std::string_view bytes, const std::string& sheetName,
                               const ExpansionLimits& limits = {});

}  // namespace orlenta::sheet::io
