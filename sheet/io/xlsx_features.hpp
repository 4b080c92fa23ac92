// What an XLSX file holds beyond values and number formats, which the workbook model does not
// keep: saving over such a file would lose it.
#pragma once

#include <string>
#include <vector>

#include "sheet/io/zip_archive.hpp"

namespace orlenta::sheet::io {

// Plain descriptions ("formulas", "cell styles", "charts or pictures", ...), each once, in a
// fixed order; empty when saving the model loses nothing of the file.
[[nodiscard]] std::vector<std::string> xlsxContentNotKept(const ZipReader& archive);

}  // namespace orlenta::sheet::io
