// Reading an OpenDocument spreadsheet (ODS): tables, repeated rows and cells, value types.
#pragma once

#include <string>
#include <string_view>

#include "sheet/io/zip_archive.hpp"
#include "sheet/workbook.hpp"

namespace orlenta::sheet::io {

// True when the archive is an OpenDocument spreadsheet.
[[nodiscard]] bool isOdsArchive(const ZipReader& archive);

// Reads every table of content.xml; the active table comes from settings.xml when present.
// Problems throw FormatProblem.
[[nodiscard]] Workbook readOds(const ZipReader& archive);

// True when the text is a single-file (flat XML) OpenDocument spreadsheet.
[[nodiscard]] bool isFlatOds(std::string_view text);
[[nodiscard]] Workbook readFlatOds(std::string text);

}  // namespace orlenta::sheet::io
