// Cell members and the host's `Value` read rule.
#include "host/automation/cell_object.hpp"

#include "host/automation/error_texts.hpp"
#include "host/numeric_text.hpp"

namespace orlenta::host::automation {

namespace {

constexpr std::array<MemberName<CellMember>, 3> cellMembers{{
    {"value", CellMember::value},
    {"address", CellMember::address},
    {"numberformat", CellMember::numberFormat},
}};

}  // namespace

double CellObject::numericValue() const {
  const CellContent cell = backend_.read();
  switch (cell.kind) {
    case CellContent::Kind::number:
      return cell.number;
    case CellContent::Kind::empty:
      return 0.0;
    case CellContent::Kind::text:
      if (const auto number = parseNumericText(cell.text)) return *number;
      throw HostError(texts::textIsNotANumber(backend_.address(), cell.text));
    case CellContent::Kind::boolean:
      throw HostError(texts::booleanIsNotANumber(backend_.address(), cell.number != 0.0));
    case CellContent::Kind::error:
      throw HostError(texts::errorIsNotANumber(backend_.address(), cell.text));
  }
  throw HostError("Type mismatch");
}

Variant CellObject::invoke(std::string_view member, CallKind kind, std::span<const Variant> args) {
  const CellMember which = findMember<cellMembers>(member, CellMember::unknown);
  auto body = [&]() -> Variant {
    switch (which) {
      case CellMember::value:
        if (kind == CallKind::propertyPut) {
          const Variant& value = putValue(member, args);
          if (value.type() == Variant::Type::object) throw HostError(std::string(texts::cellCannotHoldObject));
          backend_.write(value);
          return {};
        }
        requireArgumentCount(member, args, 0);
        return numericValue();
      case CellMember::address:
        requireRead(member, kind);
        return backend_.address();
      case CellMember::numberFormat:
        if (kind == CallKind::propertyPut) {
          backend_.setNumberFormat(putValue(member, args).asText());
          return {};
        }
        requireArgumentCount(member, args, 0);
        return backend_.numberFormat();
      case CellMember::unknown:
        break;
    }
    unknownMember("Cell", member);
  };
  return backend_.call(which, kind, MemberBody(body));
}

Variant RefusingCell::invoke(std::string_view, CallKind, std::span<const Variant>) { throw HostError(reason_); }

}  // namespace orlenta::host::automation
