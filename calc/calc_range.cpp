#include "calc/calc_range.hpp"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <limits>

#include "calc/calc_cell.hpp"
#include "sheet/a1_address.hpp"
#include "sheet/automation_support.hpp"

namespace orlenta::calc {

namespace uno = com::sun::star::uno;
using namespace sheet::automation;
using uno::Reference;
using uno::UNO_QUERY_THROW;
using Class = DocumentLink::CallClass;

CalcRange::CalcRange(std::shared_ptr<DocumentLink> link, Reference<com::sun::star::sheet::XSpreadsheet> sheet,
                     com::sun::star::table::CellRangeAddress at, Items items)
    : link_(std::move(link)), sheet_(std::move(sheet)), at_(at), items_(items) {}

void CalcRange::refuseCells(std::string refusal, std::string address) {
  refusal_ = std::move(refusal);
  refusedAddress_ = std::move(address);
}

std::string CalcRange::address() const {
  if (refusal_) return refusedAddress_;
  sheet::Range range{{at_.StartRow + 1, at_.StartColumn + 1}, {at_.EndRow + 1, at_.EndColumn + 1}, false};
  range.wholeColumns = at_.StartRow == 0 && at_.EndRow == link_->maxRows() - 1;
  return sheet::absoluteAddress(range);
}

Variant CalcRange::count() const {
  const std::int32_t rows = at_.EndRow - at_.StartRow + 1;
  const std::int32_t columns = at_.EndColumn - at_.StartColumn + 1;
  switch (items_) {
    case Items::rows:
      return rows;
    case Items::columns:
      return columns;
    case Items::cells:
      break;
  }
  const auto cells = static_cast<std::int64_t>(rows) * columns;
  if (cells <= std::numeric_limits<std::int32_t>::max()) return static_cast<std::int32_t>(cells);
  return static_cast<double>(cells);
}

std::shared_ptr<CalcRange> CalcRange::with(Items items) const {
  auto range = std::make_shared<CalcRange>(link_, sheet_, at_, items);
  range->refusal_ = refusal_;
  range->refusedAddress_ = refusedAddress_;
  range->snapshot_ = snapshot_;
  return range;
}

Variant CalcRange::cells(std::span<const Variant> args) {
  if (args.empty()) return host::DispatchPtr(with(Items::cells));
  requireArgumentCount("Cells", args, 2);
  if (refusal_) return host::DispatchPtr(std::make_shared<RefusingCell>(*refusal_));
  const std::int64_t row = std::int64_t{at_.StartRow} + indexArgument("Cells", args[0]) - 1;
  const std::int64_t column = std::int64_t{at_.StartColumn} + indexArgument("Cells", args[1]) - 1;
  if (row < 0 || row >= link_->maxRows() || column < 0 || column >= link_->maxColumns()) {
    throw HostError("Cells(" + host::describe(args[0]) + ", " + host::describe(args[1]) + ") of " + address() +
                    " lies outside the sheet");
  }
  if (!snapshot_) {
    snapshot_ =
        std::make_shared<RangeSnapshot>(link_, sheet_, at_.StartColumn, at_.StartRow, at_.EndColumn, at_.EndRow);
  }
  return host::DispatchPtr(std::make_shared<CalcCell>(link_, sheet_, static_cast<std::int32_t>(column),
                                                      static_cast<std::int32_t>(row), snapshot_));
}

void CalcRange::select() const {
  if (refusal_) throw HostError(*refusal_);
  const auto active = Reference<com::sun::star::sheet::XCellRangeAddressable>(link_->activeSheet(), UNO_QUERY_THROW)
                          ->getRangeAddress()
                          .Sheet;
  if (active != at_.Sheet) throw HostError("Select failed: the range " + address() + " is not on the active sheet");
  const Reference<com::sun::star::view::XSelectionSupplier> view(link_->view(), UNO_QUERY_THROW);
  view->select(uno::Any(sheet_->getCellRangeByPosition(at_.StartColumn, at_.StartRow, at_.EndColumn, at_.EndRow)));
}

void CalcRange::setNumberFormat(const std::string& code) const {
  if (refusal_) throw HostError(*refusal_);
  const Reference<com::sun::star::beans::XPropertySet> range(
      sheet_->getCellRangeByPosition(at_.StartColumn, at_.StartRow, at_.EndColumn, at_.EndRow), UNO_QUERY_THROW);
  range->setPropertyValue("NumberFormat", uno::Any(link_->formatKey(code)));
}

Variant CalcRange::invoke(std::string_view member, CallKind kind, std::span<const Variant> args) {
  const bool cellOfRange = isMember(member, "cells") && !args.empty();
  return link_->call(cellOfRange ? Class::place : Class::other, [&]() -> Variant {
    if (isMember(member, "rows")) {
      requireRead(member, kind);
      return host::DispatchPtr(with(Items::rows));
    }
    if (isMember(member, "columns")) {
      requireRead(member, kind);
      return host::DispatchPtr(with(Items::columns));
    }
    if (isMember(member, "count")) {
      requireRead(member, kind);
      return count();
    }
    if (isMember(member, "cells")) {
      requireRead(member, kind);
      return cells(args);
    }
    if (isMember(member, "address")) {
      requireRead(member, kind);
      return address();
    }
    if (isMember(member, "select")) {
      requireRead(member, kind);
      select();
      return true;
    }
    if (isMember(member, "numberformat")) {
      requirePut(member, kind);
      setNumberFormat(putValue(member, args).asText());
      return {};
    }
    unknownMember("Range", member);
  });
}

Variant NoRangeSelection::invoke(std::string_view member, CallKind kind, std::span<const Variant> args) {
  if (isMember(member, "rows") || isMember(member, "columns")) {
    requireRead(member, kind);
    return host::DispatchPtr(std::make_shared<NoRangeSelection>());
  }
  if (isMember(member, "count")) return std::int32_t{0};
  if (isMember(member, "address")) return std::string();
  if (isMember(member, "cells") && !args.empty())
    return host::DispatchPtr(std::make_shared<RefusingCell>(notOneRangeText));
  throw HostError(notOneRangeText);
}

}  // namespace orlenta::calc
