// The embedded host's Worksheets collection (Add, Count) and the Worksheet object Add returns (Name).
#pragma once

#include <memory>

#include "host/dispatch.hpp"
#include "sheet/workbook.hpp"

namespace orlenta::sheet {

class WorksheetsObject final : public host::Dispatch {
 public:
  explicit WorksheetsObject(std::shared_ptr<Workbook> workbook) : workbook_(std::move(workbook)) {}
  host::Variant invoke(std::string_view member, host::CallKind kind, std::span<const host::Variant> args) override;

 private:
  std::shared_ptr<Workbook> workbook_;
};

class WorksheetObject final : public host::Dispatch {
 public:
  explicit WorksheetObject(std::shared_ptr<Sheet> sheet) : sheet_(std::move(sheet)) {}
  host::Variant invoke(std::string_view member, host::CallKind kind, std::span<const host::Variant> args) override;

 private:
  std::shared_ptr<Sheet> sheet_;
};

}  // namespace orlenta::sheet
