// Plain-text tables for report areas and terminals: columns padded to their widest cell.
#pragma once

#include <string>
#include <vector>

namespace orlenta::app {

// One line per row, cells separated by two blanks; a column listed true in leftAligned is padded
// on the right (texts), the others on the left (figures). Trailing blanks are dropped; every line
// ends in "\n". Cells beyond leftAligned's size are left out.
std::string alignedTable(const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& leftAligned);

}  // namespace orlenta::app
