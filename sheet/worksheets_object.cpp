// Worksheets collection and worksheet members of the embedded host.
#include "sheet/worksheets_object.hpp"

#include "sheet/automation_support.hpp"

namespace orlenta::sheet {

using namespace automation;

Variant WorksheetsObject::invoke(std::string_view member, CallKind kind, std::span<const Variant> args) {
  return guarded([&]() -> Variant {
    if (isMember(member, "add")) {
      requireRead(member, kind);
      requireArgumentCount(member, args, 0);
      const std::size_t index = workbook_->addSheet();
      return host::DispatchPtr(std::make_shared<WorksheetObject>(workbook_->sheetHandle(index)));
    }
    if (isMember(member, "count")) {
      requireRead(member, kind);
      return static_cast<std::int32_t>(workbook_->sheetCount());
    }
    unknownMember("Worksheets", member);
  });
}

Variant WorksheetObject::invoke(std::string_view member, CallKind kind, std::span<const Variant>) {
  return guarded([&]() -> Variant {
    if (isMember(member, "name")) {
      requireRead(member, kind);
      return sheet_->name();
    }
    unknownMember("Worksheet", member);
  });
}

}  // namespace orlenta::sheet
