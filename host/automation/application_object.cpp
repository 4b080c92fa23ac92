// Application members.
#include "host/automation/application_object.hpp"

#include "host/automation/column_span.hpp"
#include "host/automation/error_texts.hpp"
#include "host/automation/operating_system.hpp"

namespace orlenta::host::automation {

namespace {

// Cells first: the export asks for a cell at every value it writes.
constexpr std::array<MemberName<ApplicationMember>, 8> applicationMembers{{
    {"cells", ApplicationMember::cells},
    {"run", ApplicationMember::run},
    {"version", ApplicationMember::version},
    {"columns", ApplicationMember::columns},
    {"selection", ApplicationMember::selection},
    {"worksheets", ApplicationMember::worksheets},
    {"screenupdating", ApplicationMember::screenUpdating},
    {"operatingsystem", ApplicationMember::operatingSystem},
}};

}  // namespace

ApplicationObject::ApplicationObject(std::shared_ptr<ApplicationBackend> backend, std::string hostName)
    : backend_(std::move(backend)), version_("9.0 " + std::move(hostName)) {}

Variant ApplicationObject::columns(std::span<const Variant> args) const {
  const SheetSize size = backend_->sheetSize();
  if (args.empty()) return backend_->columns(1, size.columns);
  requireArgumentCount("columns", args, 1);
  if (args[0].type() == Variant::Type::text) {
    const auto span = parseColumnSpan(args[0].asText());
    if (!span) throw HostError(texts::notAColumnReference(args[0].asText()));
    if (span->second > size.columns) throw HostError(std::string(texts::noSuchColumn));
    return backend_->columns(span->first, span->second);
  }
  const std::int32_t column = indexArgument("columns", args[0]);
  if (column < 1 || column > size.columns) throw HostError(texts::noColumn(column));
  return backend_->columns(column, column);
}

Variant ApplicationObject::cells(std::span<const Variant> args) const {
  const SheetSize size = backend_->sheetSize();
  if (args.empty()) return backend_->columns(1, size.columns);
  requireArgumentCount("Cells", args, 2);
  const std::int32_t row = indexArgument("Cells", args[0]);
  const std::int32_t column = indexArgument("Cells", args[1]);
  if (row < 1 || row > size.rows || column < 1 || column > size.columns) {
    throw HostError(texts::cellOutsideSheet(row, column));
  }
  return backend_->cell(row, column);
}

Variant ApplicationObject::invoke(std::string_view member, CallKind kind, std::span<const Variant> args) {
  const ApplicationMember which = findMember<applicationMembers>(member, ApplicationMember::unknown);
  auto body = [&]() -> Variant {
    switch (which) {
      case ApplicationMember::run:
        requireRead(member, kind);
        startMacro_.run(args);
        return {};
      case ApplicationMember::cells:
        requireRead(member, kind);
        return cells(args);
      case ApplicationMember::version:
        requireRead(member, kind);
        return version_;
      case ApplicationMember::columns:
        requireRead(member, kind);
        return columns(args);
      case ApplicationMember::selection:
        requireRead(member, kind);
        return backend_->selection();
      case ApplicationMember::worksheets:
        requireRead(member, kind);
        requireArgumentCount(member, args, 0);
        return backend_->worksheets();
      case ApplicationMember::screenUpdating: {
        if (kind != CallKind::propertyPut) return backend_->screenUpdating();
        const Variant& on = putValue(member, args);
        backend_->setScreenUpdating(on.type() == Variant::Type::boolean ? on.asBool() : on.asDouble() != 0.0);
        return {};
      }
      case ApplicationMember::operatingSystem:
        requireRead(member, kind);
        return operatingSystemText();
      case ApplicationMember::unknown:
        break;
    }
    unknownMember("Application", member);
  };
  return backend_->call(which, args, MemberBody(body));
}

}  // namespace orlenta::host::automation
