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
// Problems throw FormatProblem, repeats and space runs that expand into more than
// expansionBytes of cell text among them.
[[nodiscard]] Workbook readOds(const ZipReader& archive, std::int64_t expansionBytes = defaultExpansionBytes);

// True when the text is a single-file (flat XML) OpenDocument spreadsheet.
[[nodiscard]] bool isFlatOds(std::string_view text);
[[nodiscard]] Workbook readFlatOds(std::string text, std::int64_t expansionBytes = defaultExpansionBytes);

}  // namespace orlenta::sheet::io
