// Range members of the embedded host.
#include "sheet/range_object.hpp"

#include <limits>

#include "sheet/a1_address.hpp"
#include "sheet/automation_support.hpp"
#include "sheet/cell_object.hpp"

namespace orlenta::sheet {

using namespace automation;

Variant RangeObject::count() const {
  switch (items_) {
    case Items::rows:
      return range_.rowCount();
    case Items::columns:
      return range_.columnCount();
    case Items::cells:
      break;
  }
  const auto cells = static_cast<std::int64_t>(range_.rowCount()) * range_.columnCount();
  if (cells <= std::numeric_limits<std::int32_t>::max()) return static_cast<std::int32_t>(cells);
  return static_cast<double>(cells);
}

Variant RangeObject::cells(std::span<const Variant> args) const {
  if (args.empty()) return host::DispatchPtr(std::make_shared<RangeObject>(workbook_, sheet_, range_));
  requireArgumentCount("Cells", args, 2);
  const std::int64_t row = std::int64_t{range_.topLeft.row} + indexArgument("Cells", args[0]) - 1;
  const std::int64_t column = std::int64_t{range_.topLeft.column} + indexArgument("Cells", args[1]) - 1;
  if (row < 1 || row > maxRows || column < 1 || column > maxColumns) {
    throw HostError("Cells(" + host::describe(args[0]) + ", " + host::describe(args[1]) + ") of " +
                    absoluteAddress(range_) + " lies outside the sheet");
  }
  return host::DispatchPtr(
      std::make_shared<CellObject>(sheet_, CellRef{static_cast<std::int32_t>(row), static_cast<std::int32_t>(column)}));
}

void RangeObject::select() const {
  if (workbook_->sheetCount() == 0 || workbook_->sheetHandle(workbook_->activeSheetIndex()) != sheet_) {
    throw HostError("Select failed: the range " + absoluteAddress(range_) + " is not on the active sheet");
  }
  workbook_->select(range_);
}

void RangeObject::setNumberFormat(const std::string& format) const {
  // Every row of the columns: the same as formatting the whole columns, without a cell each.
  if (range_.wholeColumns || (range_.topLeft.row == 1 && range_.bottomRight.row == maxRows)) {
    for (std::int32_t c = range_.topLeft.column; c <= range_.bottomRight.column; ++c)
      sheet_->setColumnFormat(c, format);
    return;
  }
  for (std::int32_t r = range_.topLeft.row; r <= range_.bottomRight.row; ++r) {
    for (std::int32_t c = range_.topLeft.column; c <= range_.bottomRight.column; ++c) {
      sheet_->setNumberFormat({r, c}, format);
    }
  }
}

Variant RangeObject::invoke(std::string_view member, CallKind kind, std::span<const Variant> args) {
  return guarded([&]() -> Variant {
    switch (member.size()) {
      case 4:
        if (isMember(member, "rows")) {
          requireRead(member, kind);
          return host::DispatchPtr(std::make_shared<RangeObject>(workbook_, sheet_, range_, Items::rows));
        }
        break;
      case 5:
        if (isMember(member, "count")) {
          requireRead(member, kind);
          return count();
        }
        if (isMember(member, "cells")) {
          requireRead(member, kind);
          return cells(args);
        }
        break;
      case 6:
        if (isMember(member, "select")) {
          requireRead(member, kind);
          select();
          return true;
        }
        break;
      case 7:
        if (isMember(member, "columns")) {
          requireRead(member, kind);
          return host::DispatchPtr(std::make_shared<RangeObject>(workbook_, sheet_, range_, Items::columns));
        }
        if (isMember(member, "address")) {
          requireRead(member, kind);
          return absoluteAddress(range_);
        }
        break;
      case 12:
        if (isMember(member, "numberformat")) {
          requirePut(member, kind);
          setNumberFormat(putValue(member, args).asText());
          return {};
        }
        break;
      default:
        break;
    }
    unknownMember("Range", member);
  });
}

}  // namespace orlenta::sheet
