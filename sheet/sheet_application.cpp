// Application members of the embedded host.
#include "sheet/sheet_application.hpp"

#include <sys/utsname.h>

#include "sheet/a1_address.hpp"
#include "sheet/automation_support.hpp"
#include "sheet/cell_object.hpp"
#include "sheet/range_object.hpp"
#include "sheet/worksheets_object.hpp"

#ifndef ORLENTA_HOST_VERSION
#define ORLENTA_HOST_VERSION "0.1"
#endif

namespace orlenta::sheet {

using namespace automation;

std::string operatingSystemText() {
  utsname names{};
  if (uname(&names) != 0) return "Unknown";
  return std::string(names.sysname) + " " + names.release + " " + names.machine;
}

SheetApplication::SheetApplication(std::shared_ptr<Workbook> workbook, std::string hostName)
    : workbook_(std::move(workbook)), version_("9.0 " + std::move(hostName)) {
  if (!workbook_) throw std::invalid_argument("SheetApplication needs a workbook");
}

std::string SheetApplication::defaultHostName() { return std::string("Orlenta Sheet ") + ORLENTA_HOST_VERSION; }

std::shared_ptr<Sheet> SheetApplication::activeSheet() const {
  if (workbook_->sheetCount() == 0) throw HostError("The workbook has no sheet");
  return workbook_->sheetHandle(workbook_->activeSheetIndex());
}

Variant SheetApplication::selection() const {
  return host::DispatchPtr(std::make_shared<RangeObject>(workbook_, activeSheet(), workbook_->selection()));
}

Variant SheetApplication::columns(std::span<const Variant> args) const {
  Range range{{1, 1}, {maxRows, maxColumns}, true};
  if (!args.empty()) {
    requireArgumentCount("columns", args, 1);
    if (args[0].type() == Variant::Type::text) {
      const auto span = parseColumnSpan(args[0].asText());
      if (!span) throw HostError("columns: \"" + args[0].asText() + "\" is not a column reference such as \"B:F\"");
      range.topLeft.column = span->first;
      range.bottomRight.column = span->second;
    } else {
      const std::int32_t column = indexArgument("columns", args[0]);
      if (column < 1 || column > maxColumns) throw HostError("columns: no column " + std::to_string(column));
      range.topLeft.column = range.bottomRight.column = column;
    }
  }
  return host::DispatchPtr(std::make_shared<RangeObject>(workbook_, activeSheet(), range));
}

Variant SheetApplication::cells(std::span<const Variant> args) const {
  if (args.empty()) {
    return host::DispatchPtr(
        std::make_shared<RangeObject>(workbook_, activeSheet(), Range{{1, 1}, {maxRows, maxColumns}, true}));
  }
  requireArgumentCount("Cells", args, 2);
  const std::int32_t row = indexArgument("Cells", args[0]);
  const std::int32_t column = indexArgument("Cells", args[1]);
  if (row < 1 || row > maxRows || column < 1 || column > maxColumns) {
    throw HostError("Cells(" + std::to_string(row) + ", " + std::to_string(column) + ") lies outside the sheet");
  }
  return host::DispatchPtr(std::make_shared<CellObject>(activeSheet(), CellRef{row, column}));
}

void SheetApplication::run(std::span<const Variant> args) { startMacro_.run(args); }

Variant SheetApplication::invoke(std::string_view member, CallKind kind, std::span<const Variant> args) {
  return guarded([&]() -> Variant {
    switch (member.size()) {
      case 3:
        if (isMember(member, "run")) {
          requireRead(member, kind);
          run(args);
          return {};
        }
        break;
      case 5:
        if (isMember(member, "cells")) {
          requireRead(member, kind);
          return cells(args);
        }
        break;
      case 7:
        if (isMember(member, "version")) {
          requireRead(member, kind);
          return version_;
        }
        if (isMember(member, "columns")) {
          requireRead(member, kind);
          return columns(args);
        }
        break;
      case 9:
        if (isMember(member, "selection")) {
          requireRead(member, kind);
          return selection();
        }
        break;
      case 10:
        if (isMember(member, "worksheets")) {
          requireRead(member, kind);
          requireArgumentCount(member, args, 0);
          return host::DispatchPtr(std::make_shared<WorksheetsObject>(workbook_));
        }
        break;
      case 14:
        if (isMember(member, "screenupdating")) {
          if (kind != CallKind::propertyPut) return workbook_->screenUpdating();
          const Variant& on = putValue(member, args);
          workbook_->setScreenUpdating(on.type() == Variant::Type::boolean ? on.asBool() : on.asDouble() != 0.0);
          return {};
        }
        break;
      case 15:
        if (isMember(member, "operatingsystem")) {
          requireRead(member, kind);
          return operatingSystemText();
        }
        break;
      default:
        break;
    }
    unknownMember("Application", member);
  });
}

}  // namespace orlenta::sheet
