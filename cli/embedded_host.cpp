#include "cli/embedded_host.hpp"

#include "sheet/io/workbook_file.hpp"
#include "sheet/sheet_application.hpp"

namespace orlenta::cli {
namespace {

// True when the row holds at least one text cell and nothing but text or empty cells: a row of
// column headings, such as the first line of a CSV file.
bool isHeadingRow(const sheet::Sheet& sheet, const sheet::Range& range, std::int32_t row) {
  bool anyText = false;
  for (std::int32_t column = range.topLeft.column; column <= range.bottomRight.column; ++column) {
    const sheet::Cell cell = sheet.cell({row, column});
    if (cell.kind == sheet::CellKind::text) {
      anyText = true;
    } else if (cell.kind != sheet::CellKind::empty) {
      return false;
    }
  }
  return anyText;
}

}  // namespace

EmbeddedHost::EmbeddedHost(const std::string& path)
    : workbook_(std::make_shared<sheet::Workbook>(sheet::openWorkbook(path))),
      application_(std::make_shared<sheet::SheetApplication>(workbook_)) {
  registration_ = std::make_unique<host::rot::Registration>("Excel.Application", application_);
  host_.emplace(host::HostApplication::attach("Excel.Application"));
}

EmbeddedHost::~EmbeddedHost() = default;

void EmbeddedHost::selectRange(const std::optional<std::string>& sheetName, const std::optional<sheet::Range>& range) {
  std::size_t index = 0;
  if (sheetName) {
    const auto found = workbook_->findSheet(*sheetName);
    if (!found) throw InputError("no sheet named '" + *sheetName + "' in the workbook");
    index = *found;
  }
  workbook_->setActiveSheet(index);
  if (range) {
    workbook_->select(*range);
    return;
  }
  // The default is the used range without a leading row of headings.
  const sheet::Sheet& sheet = workbook_->activeSheet();
  auto used = sheet.usedRange();
  if (!used) {
    workbook_->select(sheet::Range{{1, 1}, {1, 1}, false});
    return;
  }
  if (used->rowCount() > 1 && isHeadingRow(sheet, *used, used->topLeft.row)) ++used->topLeft.row;
  workbook_->select(*used);
}

}  // namespace orlenta::cli
