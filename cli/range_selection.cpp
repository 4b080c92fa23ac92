#include "cli/range_selection.hpp"

#include <algorithm>
#include <map>
#include <vector>

#include "host/numeric_text.hpp"
#include "sheet/a1_address.hpp"

namespace orlenta::cli {
namespace {

// True when the row holds at least one text cell and nothing but empty cells and texts that do
// not read as numbers (as Value reads them: "3 " is the number 3): a row of column headings,
// such as the first line of a CSV file.
bool isHeadingRow(const sheet::Sheet& sheet, const sheet::Range& range, std::int32_t row) {
  bool anyText = false;
  for (std::int32_t column = range.topLeft.column; column <= range.bottomRight.column; ++column) {
    const sheet::Cell cell = sheet.cell({row, column});
    if (cell.kind == sheet::CellKind::text) {
      if (host::parseNumericText(cell.text)) return false;
      anyText = true;
    } else if (cell.kind != sheet::CellKind::empty) {
      return false;
    }
  }
  return anyText;
}

// The width of each row of the range: its last column holding a cell, counted from the range's
// first column (0 for an empty row).
std::vector<std::int32_t> rowWidths(const sheet::Sheet& sheet, const sheet::Range& range) {
  std::vector<std::int32_t> widths(static_cast<std::size_t>(range.rowCount()), 0);
  sheet.forEachCell([&](sheet::CellRef at, const sheet::Cell& cell) {
    if (cell.kind == sheet::CellKind::empty || at.row < range.topLeft.row || at.row > range.bottomRight.row) return;
    auto& width = widths[static_cast<std::size_t>(at.row - range.topLeft.row)];
    width = std::max(width, at.column - range.topLeft.column + 1);
  });
  return widths;
}

// Narrows the used range to the width of the heading row and of most data rows, when a minority
// of rows reach further; returns the warning naming those rows, or empty.
std::string narrowToCommonWidth(sheet::Range& used, bool hasHeading, const std::vector<std::int32_t>& widths) {
  const std::size_t first = hasHeading ? 1 : 0;
  if (widths.size() < first + 2) return {};
  std::map<std::int32_t, std::size_t> rowsOfWidth;
  for (std::size_t k = first; k < widths.size(); ++k)
    if (widths[k] > 0) ++rowsOfWidth[widths[k]];
  std::int32_t common = 0;
  std::size_t most = 0;
  for (const auto& [width, rows] : rowsOfWidth) {
    if (rows > most) {
      common = width;
      most = rows;
    }
  }
  if (hasHeading) common = std::max(common, widths[0]);
  if (common == 0 || common >= used.columnCount()) return {};
  std::vector<std::int32_t> odd;
  for (std::size_t k = first; k < widths.size(); ++k)
    if (widths[k] > common) odd.push_back(used.topLeft.row + static_cast<std::int32_t>(k));
  // Most rows must agree; a sheet without a common width keeps its whole used range.
  if (odd.size() * 2 >= widths.size() - first) return {};
  used.bottomRight.column = used.topLeft.column + common - 1;
  std::string text = odd.size() == 1 ? "warning: row " : "warning: rows ";
  const std::size_t named = std::min<std::size_t>(odd.size(), 10);
  for (std::size_t k = 0; k < named; ++k) {
    if (k > 0) text += ", ";
    text += std::to_string(odd[k]);
  }
  if (odd.size() > named) text.append(" and ").append(std::to_string(odd.size() - named)).append(" more");
  text += odd.size() == 1 ? " holds" : " hold";
  text.append(" cells beyond the ").append(std::to_string(common)).append(common == 1 ? " column" : " columns");
  text += " of the other rows, which are not read";
  return text;
}

}  // namespace

std::string selectRange(sheet::Workbook& workbook, const std::optional<std::string>& sheetName,
                        const std::optional<sheet::Range>& range) {
  std::size_t index = 0;
  if (sheetName) {
    const auto found = workbook.findSheet(*sheetName);
    if (!found) throw InputError("no sheet named '" + *sheetName + "' in the workbook");
    index = *found;
  }
  workbook.setActiveSheet(index);
  if (range) {
    workbook.select(*range);
    return {};
  }
  const sheet::Sheet& sheet = workbook.activeSheet();
  auto used = sheet.usedRange();
  if (!used) {
    workbook.select(sheet::Range{{1, 1}, {1, 1}, false});
    return {};
  }
  const bool hasHeading = used->rowCount() > 1 && isHeadingRow(sheet, *used, used->topLeft.row);
  const std::string warning = narrowToCommonWidth(*used, hasHeading, rowWidths(sheet, *used));
  if (hasHeading) ++used->topLeft.row;
  workbook.select(*used);
  return warning.empty() ? warning : warning + "; the range read is " + sheet::absoluteAddress(*used);
}

}  // namespace orlenta::cli
