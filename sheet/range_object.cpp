// The embedded host's range backend: a range of one sheet of the workbook model.
#include "sheet/range_object.hpp"

#include "host/automation/range_object.hpp"
#include "sheet/a1_address.hpp"
#include "sheet/cell_object.hpp"

namespace orlenta::sheet {

namespace {

class WorkbookRange final : public host::automation::RangeBackend {
 public:
  WorkbookRange(std::shared_ptr<Workbook> workbook, std::shared_ptr<Sheet> sheet, Range range)
      : workbook_(std::move(workbook)), sheet_(std::move(sheet)), range_(range) {}

  host::automation::RangeArea area() const override {
    return {range_.topLeft.row, range_.topLeft.column, range_.bottomRight.row, range_.bottomRight.column};
  }
  host::automation::SheetSize sheetSize() const override { return {maxRows, maxColumns}; }
  std::string address() const override { return absoluteAddress(range_); }

  bool onActiveSheet() const override {
    return workbook_->sheetCount() != 0 && workbook_->sheetHandle(workbook_->activeSheetIndex()) == sheet_;
  }
  void select() override { workbook_->select(range_); }

  void setNumberFormat(const std::string& code) override {
    // Every row of the columns: the same as formatting the whole columns, without a cell each.
    if (range_.wholeColumns || (range_.topLeft.row == 1 && range_.bottomRight.row == maxRows)) {
      for (std::int32_t c = range_.topLeft.column; c <= range_.bottomRight.column; ++c)
        sheet_->setColumnFormat(c, code);
      return;
    }
    for (std::int32_t r = range_.topLeft.row; r <= range_.bottomRight.row; ++r) {
      for (std::int32_t c = range_.topLeft.column; c <= range_.bottomRight.column; ++c) {
        sheet_->setNumberFormat({r, c}, code);
      }
    }
  }

  host::DispatchPtr cell(std::int32_t row, std::int32_t column) override { return cellObject(sheet_, {row, column}); }

 private:
  std::shared_ptr<Workbook> workbook_;
  std::shared_ptr<Sheet> sheet_;
  Range range_;
};

}  // namespace

host::DispatchPtr rangeObject(std::shared_ptr<Workbook> workbook, std::shared_ptr<Sheet> sheet, Range range) {
  return std::make_shared<host::automation::RangeObject>(
      std::make_shared<WorkbookRange>(std::move(workbook), std::move(sheet), range));
}

}  // namespace orlenta::sheet
