// Writing a workbook as the bytes of an XLSX file.
#pragma once

#include <string>

#include "sheet/workbook.hpp"

namespace orlenta::sheet::io {

// Every sheet with its values, cell and column number formats, and the active sheet.
// Numbers are written in their shortest form that reads back to the same double.
// A sheet name XLSX cannot hold throws FormatProblem.
[[nodiscard]] std::string writeXlsx(const Workbook& workbook);

}  // namespace orlenta::sheet::io
