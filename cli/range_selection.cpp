#include "cli/range_selection.hpp"

#include "host/numeric_text.hpp"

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

}  // namespace

void selectRange(sheet::Workbook& workbook, const std::optional<std::string>& sheetName,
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
    return;
  }
  const sheet::Sheet& sheet = workbook.activeSheet();
  auto used = sheet.usedRange();
  if (!used) {
    workbook.select(sheet::Range{{1, 1}, {1, 1}, false});
    return;
  }
  if (used->rowCount() > 1 && isHeadingRow(sheet, *used, used->topLeft.row)) ++used->topLeft.row;
  workbook.select(*used);
}

}  // namespace orlenta::cli
