// Reading a range in A1 notation ("A2:B145", "$A$2:$B$145", "C7", "A:B").
#pragma once

#include <optional>
#include <string_view>

#include "sheet/workbook.hpp"

namespace orlenta::sheet {

// The rectangle (corners in either order), one cell, or whole columns; nullopt when the text is
// not such a range of the sheet's size.
std::optional<Range> parseRangeText(std::string_view text);

}  // namespace orlenta::sheet
