// Reading an XLSX workbook: every sheet and cell kind, number formats, dates, the active sheet.
#pragma once

#include <cstdint>

#include "sheet/io/expansion_budget.hpp"
#include "sheet/io/zip_archive.hpp"
#include "sheet/workbook.hpp"

namespace orlenta::sheet::io {

// True when the archive holds a spreadsheet workbook part.
[[nodiscard]] bool isXlsxArchive(const ZipReader& archive);

// Reads the workbook. Serials of a 1904-system file are converted to the 1900 system.
// Any problem (a missing part, malformed XML, a cell beyond the sheet, a file that expands
// beyond the limits) throws FormatProblem.
[[nodiscard]] Workbook readXlsx(const ZipReader& archive, const ExpansionLimits& limits = {});

}  // namespace orlenta::sheet::io
