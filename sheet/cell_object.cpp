// Cell members of the embedded host.
#include "sheet/cell_object.hpp"

#include <cmath>

#include "host/numeric_text.hpp"
#include "sheet/a1_address.hpp"
#include "sheet/automation_support.hpp"

namespace orlenta::sheet {

using namespace automation;

double CellObject::numericValue() const {
  const CellView v = sheet_->view(at_);
  switch (v.kind) {
    case CellKind::number:
      return v.number;
    case CellKind::empty:
      return 0.0;
    case CellKind::text:
      if (const auto number = host::parseNumericText(v.text)) return *number;
      throw HostError("Type mismatch: cell " + absoluteAddress({at_, at_}) + " holds the text \"" +
                      std::string(v.text) + "\", which is not a number");
    case CellKind::boolean:
      throw HostError("Type mismatch: cell " + absoluteAddress({at_, at_}) + " holds the boolean " +
                      (v.number != 0.0 ? "TRUE" : "FALSE") + ", which is not a number");
    case CellKind::error:
      throw HostError("Type mismatch: cell " + absoluteAddress({at_, at_}) + " holds the error value " +
                      std::string(v.text));
  }
  throw HostError("Type mismatch");
}

void CellObject::assignValue(const Variant& value) {
  switch (value.type()) {
    case Variant::Type::empty:
      sheet_->setValue(at_, Cell{});
      return;
    case Variant::Type::boolean:
      sheet_->setValue(at_, Cell::ofBoolean(value.asBool()));
      return;
    case Variant::Type::int32:
    case Variant::Type::real: {
      // The sheet holds no non-finite numbers: such a result shows as the error value #NUM!.
      const double number = value.asDouble();
      sheet_->setValue(at_, std::isfinite(number) ? Cell::ofNumber(number) : Cell::ofError("#NUM!"));
      return;
    }
    case Variant::Type::text:
      sheet_->setValue(at_, Cell::ofText(value.asText()));
      return;
    case Variant::Type::object:
      break;
  }
  throw HostError("Type mismatch: a cell cannot hold an object");
}

Variant CellObject::invoke(std::string_view member, CallKind kind, std::span<const Variant> args) {
  return guarded([&]() -> Variant {
    switch (member.size()) {
      case 5:
        if (isMember(member, "value")) {
          if (kind == CallKind::propertyPut) {
            assignValue(putValue(member, args));
            return {};
          }
          requireArgumentCount(member, args, 0);
          return numericValue();
        }
        break;
      case 7:
        if (isMember(member, "address")) {
          requireRead(member, kind);
          return absoluteAddress({at_, at_});
        }
        break;
      case 12:
        if (isMember(member, "numberformat")) {
          if (kind == CallKind::propertyPut) {
            sheet_->setNumberFormat(at_, putValue(member, args).asText());
            return {};
          }
          requireArgumentCount(member, args, 0);
          const CellView v = sheet_->view(at_);
          return v.numberFormat.empty() ? std::string("General") : std::string(v.numberFormat);
        }
        break;
      default:
        break;
    }
    unknownMember("Cell", member);
  });
}

}  // namespace orlenta::sheet
