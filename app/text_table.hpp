// Plain-text tables for report areas and terminals: columns padded to their widest cell.
#pragma once

#include <string>
#include <vector>

namespace orlenta::app {

// One line per row, cells separated by two blanks; a column listed true in leftAligned is padded
// on the right (texts), the others on the left (figures). Trailing blanks are dropped; every line
// ends in "\n". Cells beyond leftAligned's size are left out.
std::string alignedTable(const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& leftAligned);

// Pads the figures of one column on the right so that, right-aligned, their decimal separators
// line up ("0.181906", "12.5   ", "3      "); rows before firstRow (headings) and cells that
// are not figures ("", "-") are left as they are.
void alignOnDecimalSeparator(std::vector<std::vector<std::string>>& rows, std::size_t column, char separator,
                             std::size_t firstRow = 1);

}  // namespace orlenta::app
