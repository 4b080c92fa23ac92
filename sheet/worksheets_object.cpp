// The embedded host's worksheets backend: adds and counts the workbook model's sheets.
#include "sheet/worksheets_object.hpp"

#include "host/automation/worksheets_object.hpp"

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

}  // namespace

host::DispatchPtr worksheetsObject(std::shared_ptr<Workbook> workbook) {
  return std::make_shared<host::automation::WorksheetsObject>(std::make_unique<WorkbookSheets>(std::move(workbook)));
}

}  // namespace orlenta::sheet
