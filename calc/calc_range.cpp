// The Calc range backend: counts and addresses from the range's corners, cells that share one
// snapshot of the range's values, Select through the view, formats as document keys.
#include "calc/calc_range.hpp"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <optional>

#include "calc/calc_cell.hpp"
#include "calc/cell_reading.hpp"
#include "host/automation/cell_object.hpp"
#include "host/automation/range_object.hpp"
#include "sheet/a1_address.hpp"

namespace orlenta::calc {

namespace {

namespace uno = com::sun::star::uno;
using com::sun::star::table::CellRangeAddress;
using host::automation::RangeMember;
using uno::Reference;
using uno::UNO_QUERY_THROW;
using Class = DocumentLink::CallClass;

class OfficeRange final : public host::automation::RangeBackend {
 public:
  OfficeRange(std::shared_ptr<DocumentLink> link, const Reference<com::sun::star::sheet::XSpreadsheet>& sheet,
              CellRangeAddress at)
      : link_(std::move(link)), sheet_(sheet), at_(at) {}

  void refuse(std::string refusal, std::string address) {
    refusal_ = std::move(refusal);
    refusedAddress_ = std::move(address);
  }

  // A cell of the range is only a place: asking for it sends no queued write.
  host::Variant call(RangeMember member, std::span<const host::Variant> args,
                     host::automation::MemberBody body) override {
    return link_->call(member == RangeMember::cells && !args.empty() ? Class::place : Class::other, body);
  }

  host::automation::RangeArea area() const override {
    return {at_.StartRow + 1, at_.StartColumn + 1, at_.EndRow + 1, at_.EndColumn + 1};
  }
  host::automation::SheetSize sheetSize() const override { return {link_->maxRows(), link_->maxColumns()}; }
  std::string address() const override { return refusal_ ? refusedAddress_ : rangeAddress(at_, link_->maxRows()); }
  const std::string* refusal() const override { return refusal_ ? &*refusal_ : nullptr; }

  bool onActiveSheet() const override {
    return Reference<com::sun::star::sheet::XCellRangeAddressable>(link_->activeSheet(), UNO_QUERY_THROW)
               ->getRangeAddress()
               .Sheet == at_.Sheet;
  }
  void select() override {
    const Reference<com::sun::star::view::XSelectionSupplier> view(link_->view(), UNO_QUERY_THROW);
    view->select(uno::Any(cellRange()));
  }
  void setNumberFormat(const std::string& code) override {
    const Reference<com::sun::star::beans::XPropertySet> range(cellRange(), UNO_QUERY_THROW);
    range->setPropertyValue("NumberFormat", uno::Any(link_->formatKey(code)));
  }

  // The cells of a range read its values in blocks, through one snapshot made at the first.
  host::DispatchPtr cell(std::int32_t row, std::int32_t column) override {
    if (!snapshot_) {
      snapshot_ =
          std::make_shared<RangeSnapshot>(link_, sheet_, at_.StartColumn, at_.StartRow, at_.EndColumn, at_.EndRow);
    }
    return calcCell(link_, sheet_, column - 1, row - 1, snapshot_);
  }

 private:
  [[nodiscard]] Reference<com::sun::star::table::XCellRange> cellRange() const {
    return sheet_->getCellRangeByPosition(at_.StartColumn, at_.StartRow, at_.EndColumn, at_.EndRow);
  }

  std::shared_ptr<DocumentLink> link_;
  Reference<com::sun::star::sheet::XSpreadsheet> sheet_;
  CellRangeAddress at_;
  std::shared_ptr<RangeSnapshot> snapshot_;
  std::optional<std::string> refusal_;
  std::string refusedAddress_;
};

}  // namespace

host::DispatchPtr calcRange(std::shared_ptr<DocumentLink> link,
                            const Reference<com::sun::star::sheet::XSpreadsheet>& sheet, CellRangeAddress at) {
  return std::make_shared<host::automation::RangeObject>(std::make_shared<OfficeRange>(std::move(link), sheet, at));
}

host::DispatchPtr refusingCalcRange(std::shared_ptr<DocumentLink> link,
                                    const Reference<com::sun::star::sheet::XSpreadsheet>& sheet, CellRangeAddress at,
                                    std::string refusal, std::string address) {
  auto backend = std::make_shared<OfficeRange>(std::move(link), sheet, at);
  backend->refuse(std::move(refusal), std::move(address));
  return std::make_shared<host::automation::RangeObject>(std::move(backend));
}

std::string rangeAddress(const CellRangeAddress& at, std::int32_t maxRows) {
  sheet::Range range{{at.StartRow + 1, at.StartColumn + 1}, {at.EndRow + 1, at.EndColumn + 1}, false};
  range.wholeColumns = at.StartRow == 0 && at.EndRow == maxRows - 1;
  return sheet::absoluteAddress(range);
}

host::Variant NoRangeSelection::invoke(std::string_view member, host::CallKind kind,
                                       std::span<const host::Variant> args) {
  if (host::isMember(member, "rows") || host::isMember(member, "columns")) {
    host::automation::requireRead(member, kind);
    return host::DispatchPtr(std::make_shared<NoRangeSelection>());
  }
  if (host::isMember(member, "count")) return std::int32_t{0};
  if (host::isMember(member, "address")) return std::string();
  if (host::isMember(member, "cells") && !args.empty()) {
    return host::DispatchPtr(std::make_shared<host::automation::RefusingCell>(notOneRangeText));
  }
  throw host::HostError(notOneRangeText);
}

}  // namespace orlenta::calc
