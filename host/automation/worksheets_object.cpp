// Worksheets and Worksheet members.
#include "host/automation/worksheets_object.hpp"

namespace orlenta::host::automation {

namespace {

constexpr std::array<MemberName<WorksheetsMember>, 2> worksheetsMembers{{
    {"add", WorksheetsMember::add},
    {"count", WorksheetsMember::count},
}};

}  // namespace

// The body is handed to the backend's call(), so a host can wrap each member; unknown names also
// fail in there.
Variant WorksheetsObject::invoke(std::string_view member, CallKind kind, std::span<const Variant> args) {
  const WorksheetsMember which = findMember<worksheetsMembers>(member, WorksheetsMember::unknown);
  auto body = [&]() -> Variant {
    switch (which) {
      case WorksheetsMember::add:
        requireRead(member, kind);
        requireArgumentCount(member, args, 0);
        // The returned Worksheet becomes the sole owner of the new sheet's backend; the collection
        // keeps no record of it.
        return DispatchPtr(std::make_shared<WorksheetObject>(backend_->add()));
      case WorksheetsMember::count:
        requireRead(member, kind);
        return backend_->count();
      case WorksheetsMember::unknown:
        break;
    }
    unknownMember("Worksheets", member);
  };
  return backend_->call(which, MemberBody(body));
}

// A single sheet's backend has no call() to wrap members, so guarded is applied here directly.
// Arguments passed with Name are ignored.
Variant WorksheetObject::invoke(std::string_view member, CallKind kind, std::span<const Variant>) {
  return guarded([&]() -> Variant {
    if (isMember(member, "name")) {
      requireRead(member, kind);
      return backend_->name();
    }
    unknownMember("Worksheet", member);
  });
}

}  // namespace orlenta::host::automation
