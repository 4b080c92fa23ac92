// Kind and argument checks of the automation members.
#include "host/automation/member_rules.hpp"

#include <string>

namespace orlenta::host::automation {

void unknownMember(std::string_view object, std::string_view member) {
  throw HostError("Object " + std::string(object) + " has no member named \"" + std::string(member) + "\"");
}

void requireRead(std::string_view member, CallKind kind) {
  if (kind == CallKind::propertyPut) throw HostError(std::string(member) + " cannot be set");
}

void requirePut(std::string_view member, CallKind kind) {
  if (kind != CallKind::propertyPut) throw HostError(std::string(member) + " can only be set");
}

void requireArgumentCount(std::string_view member, std::span<const Variant> args, std::size_t count) {
  if (args.size() != count) {
    throw HostError(std::string(member) + " takes " + std::to_string(count) + " argument(s), not " +
                    std::to_string(args.size()));
  }
}

std::int32_t indexArgument(std::string_view member, const Variant& arg) {
  if (arg.type() == Variant::Type::int32 || arg.type() == Variant::Type::real) return arg.asInt32();
  throw HostError("Type mismatch: " + std::string(member) + " expects a whole number, not " + describe(arg));
}

const Variant& putValue(std::string_view member, std::span<const Variant> args) {
  requireArgumentCount(member, args, 1);
  return args[0];
}

}  // namespace orlenta::host::automation
