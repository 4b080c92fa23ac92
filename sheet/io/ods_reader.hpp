// Reading an OpenDocument spreadsheet (ODS): tables, repeated rows and cells, value types.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sheet/io/expansion_budget.hpp"
#include "sheet/io/zip_archive.hpp"
#include "sheet/workbook.hpp"

namespace orlenta::sheet::io {

// True when the archive is an OpenDocument spreadsheet.
[[nodiscard]] bool isOdsArchive(const ZipReader& archive);

// Reads every table of content.xml; the active table comes from settings.xml when present.
// Problems throw FormatProblem, a file that expands beyond the limits among them.
[[nodiscard]] Workbook readOds(const ZipReader& archive, const ExpansionLimits& limits = {});

// True when the text is a single-file (flat XML) OpenDocument spreadsheet.
[[nodiscard]] bool isFlatOds(std::string_view text);
[[nodiscard]] Workbook readFlatOds(std::string text, const ExpansionLimits& limits = {});

}  // namespace orlenta::sheet::io
