#include "calc/calc_application.hpp"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include "calc/calc_cell.hpp"
#include "calc/calc_range.hpp"
#include "calc/calc_worksheets.hpp"
#include "sheet/a1_address.hpp"
#include "sheet/automation_support.hpp"
#include "sheet/sheet_application.hpp"

namespace orlenta::calc {

namespace uno = com::sun::star::uno;
using namespace sheet::automation;
using com::sun::star::table::CellRangeAddress;
using uno::Reference;
using uno::UNO_QUERY;
using uno::UNO_QUERY_THROW;
using Class = DocumentLink::CallClass;

namespace {

Reference<com::sun::star::sheet::XSpreadsheet> sheetAt(const DocumentLink& link, sal_Int16 index) {
  const Reference<com::sun::star::container::XIndexAccess> sheets(link.document()->getSheets(), UNO_QUERY_THROW);
  return Reference<com::sun::star::sheet::XSpreadsheet>(sheets->getByIndex(index), UNO_QUERY_THROW);
}

sal_Int16 sheetIndex(const Reference<com::sun::star::sheet::XSpreadsheet>& sheet) {
  return Reference<com::sun::star::sheet::XCellRangeAddressable>(sheet, UNO_QUERY_THROW)->getRangeAddress().Sheet;
}

}  // namespace

CalcApplication::CalcApplication(Reference<com::sun::star::sheet::XSpreadsheetDocument> document,
                                 Reference<com::sun::star::frame::XDesktop2> desktop, std::string hostName)
    : link_(std::make_shared<DocumentLink>(std::move(document))),
      desktop_(std::move(desktop)),
      version_("9.0 " + std::move(hostName)) {}

void CalcApplication::setSettleRequest(std::function<void()> request) {
  settleRequest_ = std::move(request);
  link_->setSettleRequest(settleRequest_);
}

void CalcApplication::followCurrentDocument() {
  if (!desktop_.is()) return;
  const Reference<com::sun::star::sheet::XSpreadsheetDocument> current(desktop_->getCurrentComponent(), UNO_QUERY);
  if (!current.is() || current.get() == link_->document().get()) return;
  link_->settle();
  link_ = std::make_shared<DocumentLink>(current);
  link_->setSettleRequest(settleRequest_);
}

Variant CalcApplication::selection() {
  followCurrentDocument();
  const std::shared_ptr<DocumentLink> link = link_;
  return link->call(Class::other, [&]() -> Variant {
    const uno::Any selected =
        Reference<com::sun::star::view::XSelectionSupplier>(link_->view(), UNO_QUERY_THROW)->getSelection();
    const Reference<com::sun::star::sheet::XCellRangeAddressable> one(selected, UNO_QUERY);
    if (one.is()) {
      const CellRangeAddress at = one->getRangeAddress();
      return host::DispatchPtr(std::make_shared<CalcRange>(link_, sheetAt(*link_, at.Sheet), at));
    }
    const Reference<com::sun::star::sheet::XSheetCellRanges> several(selected, UNO_QUERY);
    if (!several.is()) return host::DispatchPtr(std::make_shared<NoRangeSelection>());
    const uno::Sequence<CellRangeAddress> areas = several->getRangeAddresses();
    if (areas.getLength() == 0) return host::DispatchPtr(std::make_shared<NoRangeSelection>());
    auto first = std::make_shared<CalcRange>(link_, sheetAt(*link_, areas[0].Sheet), areas[0]);
    if (areas.getLength() > 1) {
      std::string address;
      for (const CellRangeAddress& area : areas) {
        if (!address.empty()) address += ",";
        address += CalcRange(link_, {}, area).address();
      }
      first->refuseCells("The selection is made of " + std::to_string(areas.getLength()) + " areas (" + address +
                             "): select one range of 1 or 2 columns",
                         address);
    }
    return host::DispatchPtr(first);
  });
}

Variant CalcApplication::columns(std::span<const Variant> args) {
  const Reference<com::sun::star::sheet::XSpreadsheet> sheet = link_->activeSheet();
  CellRangeAddress at{sheetIndex(sheet), 0, 0, link_->maxColumns() - 1, link_->maxRows() - 1};
  if (!args.empty()) {
    requireArgumentCount("columns", args, 1);
    std::int32_t first = 0;
    std::int32_t last = 0;
    if (args[0].type() == Variant::Type::text) {
      const auto span = sheet::parseColumnSpan(args[0].asText());
      if (!span) throw HostError("columns: \"" + args[0].asText() + "\" is not a column reference such as \"B:F\"");
      first = span->first;
      last = span->second;
    } else {
      first = last = indexArgument("columns", args[0]);
    }
    if (first < 1 || last > link_->maxColumns()) throw HostError("columns: the sheet has no such column");
    at.StartColumn = first - 1;
    at.EndColumn = last - 1;
  }
  return host::DispatchPtr(std::make_shared<CalcRange>(link_, sheet, at));
}

Variant CalcApplication::cells(std::span<const Variant> args) {
  const Reference<com::sun::star::sheet::XSpreadsheet> sheet = link_->activeSheet();
  if (args.empty()) {
    const CellRangeAddress at{sheetIndex(sheet), 0, 0, link_->maxColumns() - 1, link_->maxRows() - 1};
    return host::DispatchPtr(std::make_shared<CalcRange>(link_, sheet, at));
  }
  requireArgumentCount("Cells", args, 2);
  const std::int32_t row = indexArgument("Cells", args[0]);
  const std::int32_t column = indexArgument("Cells", args[1]);
  if (row < 1 || row > link_->maxRows() || column < 1 || column > link_->maxColumns()) {
    throw HostError("Cells(" + std::to_string(row) + ", " + std::to_string(column) + ") lies outside the sheet");
  }
  return host::DispatchPtr(std::make_shared<CalcCell>(link_, sheet, column - 1, row - 1, nullptr));
}

void CalcApplication::run(std::span<const Variant> args) { startMacro_.run(args); }

Variant CalcApplication::invoke(std::string_view member, CallKind kind, std::span<const Variant> args) {
  if (isMember(member, "selection")) {
    requireRead(member, kind);
    return selection();
  }
  if (isMember(member, "run")) {
    requireRead(member, kind);
    run(args);
    return {};
  }
  // The link stays alive for the call even if a nested call moves the application to another document.
  const std::shared_ptr<DocumentLink> link = link_;
  // A cell of the active sheet is only a place: asking for it sends no queued write.
  const bool cell = isMember(member, "cells") && !args.empty();
  return link->call(cell ? Class::place : Class::other, [&]() -> Variant {
    if (isMember(member, "version")) {
      requireRead(member, kind);
      return version_;
    }
    if (isMember(member, "operatingsystem")) {
      requireRead(member, kind);
      return sheet::operatingSystemText();
    }
    if (isMember(member, "worksheets")) {
      requireRead(member, kind);
      requireArgumentCount(member, args, 0);
      return host::DispatchPtr(std::make_shared<CalcWorksheets>(link_));
    }
    if (isMember(member, "screenupdating")) {
      if (kind != CallKind::propertyPut) return link_->screenUpdating();
      const Variant& on = putValue(member, args);
      link_->setScreenUpdating(on.type() == Variant::Type::boolean ? on.asBool() : on.asDouble() != 0.0);
      return {};
    }
    if (isMember(member, "columns")) {
      requireRead(member, kind);
      return columns(args);
    }
    if (isMember(member, "cells")) {
      requireRead(member, kind);
      return cells(args);
    }
    unknownMember("Application", member);
  });
}

}  // namespace orlenta::calc
