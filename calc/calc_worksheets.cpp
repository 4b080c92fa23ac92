#include "calc/calc_worksheets.hpp"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>

#include "calc/uno_text.hpp"
#include "sheet/automation_support.hpp"

namespace orlenta::calc {

namespace uno = com::sun::star::uno;
using namespace sheet::automation;
using uno::Reference;
using uno::UNO_QUERY_THROW;
using Class = DocumentLink::CallClass;

Variant CalcWorksheets::invoke(std::string_view member, CallKind kind, std::span<const Variant> args) {
  return link_->call(Class::other, [&]() -> Variant {
    const Reference<com::sun::star::sheet::XSpreadsheets> sheets = link_->document()->getSheets();
    if (isMember(member, "add")) {
      requireRead(member, kind);
      requireArgumentCount(member, args, 0);
      std::string name;
      for (int n = 1;; ++n) {
        name = "Sheet" + std::to_string(n);
        if (!sheets->hasByName(fromUtf8(name))) break;
      }
      // Like the host: the new sheet goes before the active one and becomes active.
      const auto before = Reference<com::sun::star::sheet::XCellRangeAddressable>(link_->activeSheet(), UNO_QUERY_THROW)
                              ->getRangeAddress()
                              .Sheet;
      sheets->insertNewByName(fromUtf8(name), before);
      const Reference<com::sun::star::sheet::XSpreadsheet> added(sheets->getByName(fromUtf8(name)), UNO_QUERY_THROW);
      link_->activate(added);
      return host::DispatchPtr(std::make_shared<CalcWorksheet>(link_, name));
    }
    if (isMember(member, "count")) {
      requireRead(member, kind);
      return static_cast<std::int32_t>(
          Reference<com::sun::star::container::XIndexAccess>(sheets, UNO_QUERY_THROW)->getCount());
    }
    unknownMember("Worksheets", member);
  });
}

Variant CalcWorksheet::invoke(std::string_view member, CallKind kind, std::span<const Variant>) {
  if (isMember(member, "name")) {
    requireRead(member, kind);
    return name_;
  }
  unknownMember("Worksheet", member);
}

}  // namespace orlenta::calc
