// The embedded host's application backend: the workbook's active sheet, selection, sheets and
// screen updating.
#include "sheet/sheet_application.hpp"

#include <stdexcept>

#include "host/automation/worksheets_object.hpp"
#include "sheet/cell_object.hpp"
#include "sheet/range_object.hpp"

#ifndef ORLENTA_HOST_VERSION
#define ORLENTA_HOST_VERSION "0.1"
#endif

namespace orlenta::sheet {

namespace {

// A sheet's name as it is now: the sheet may be renamed after Add returned it.
class WorkbookSheet final : public host::automation::WorksheetBackend {
 public:
  explicit WorkbookSheet(std::shared_ptr<Sheet> sheet) : sheet_(std::move(sheet)) {}
  std::string name() const override { return sheet_->name(); }

 private:
  std::shared_ptr<Sheet> sheet_;
};

class WorkbookSheets final : public host::automation::WorksheetsBackend {
 public:
  explicit WorkbookSheets(std::shared_ptr<Workbook> workbook) : workbook_(std::move(workbook)) {}

  std::unique_ptr<host::automation::WorksheetBackend> add() override {
    return std::make_unique<WorkbookSheet>(workbook_->sheetHandle(workbook_->addSheet()));
  }
  std::int32_t count() override { return static_cast<std::int32_t>(workbook_->sheetCount()); }

 private:
  std::shared_ptr<Workbook> workbook_;
};

class WorkbookApplication final : public host::automation::ApplicationBackend {
 public:
  explicit WorkbookApplication(std::shared_ptr<Workbook> workbook) : workbook_(std::move(workbook)) {
    if (!workbook_) throw std::invalid_argument("SheetApplication needs a workbook");
  }

  host::automation::SheetSize sheetSize() override { return {maxRows, maxColumns}; }
  host::DispatchPtr selection() override { return rangeObject(workbook_, activeSheet(), workbook_->selection()); }
  host::DispatchPtr worksheets() override {
    return std::make_shared<host::automation::WorksheetsObject>(std::make_unique<WorkbookSheets>(workbook_));
  }
  bool screenUpdating() override { return workbook_->screenUpdating(); }
  void setScreenUpdating(bool on) override { workbook_->setScreenUpdating(on); }

  host::DispatchPtr columns(std::int32_t first, std::int32_t last) override {
    return rangeObject(workbook_, activeSheet(), Range{{1, first}, {maxRows, last}, true});
  }

  host::DispatchPtr cell(std::int32_t row, std::int32_t column) override {
    return cellObject(activeSheet(), {row, column});
  }

 private:
  [[nodiscard]] std::shared_ptr<Sheet> activeSheet() const {
    if (workbook_->sheetCount() == 0) throw host::HostError("The workbook has no sheet");
    return workbook_->sheetHandle(workbook_->activeSheetIndex());
  }

  std::shared_ptr<Workbook> workbook_;
};

}  // namespace

SheetApplication::SheetApplication(std::shared_ptr<Workbook> workbook, std::string hostName)
    : ApplicationObject(std::make_shared<WorkbookApplication>(workbook), std::move(hostName)),
      workbook_(std::move(workbook)) {}

std::string SheetApplication::defaultHostName() { return std::string("Orlenta Sheet ") + ORLENTA_HOST_VERSION; }

}  // namespace orlenta::sheet
