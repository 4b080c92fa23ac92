// Typed access and descriptions of automation values.
#include "host/variant.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

#include "host/dispatch.hpp"

namespace orlenta::host {

namespace {

[[noreturn]] void mismatch(std::string_view wanted, const Variant& v) {
  throw HostError("Type mismatch: expected " + std::string(wanted) + ", got " + describe(v));
}

}  // namespace

bool Variant::asBool() const {
  if (const auto* b = std::get_if<bool>(&value_)) return *b;
  mismatch("a boolean", *this);
}

std::int32_t Variant::asInt32() const {
  if (const auto* i = std::get_if<std::int32_t>(&value_)) return *i;
  if (const auto* d = std::get_if<double>(&value_)) {
    if (std::isfinite(*d) && std::trunc(*d) == *d && *d >= std::numeric_limits<std::int32_t>::min() &&
        *d <= std::numeric_limits<std::int32_t>::max()) {
      return static_cast<std::int32_t>(*d);
    }
  }
  mismatch("a 32-bit integer", *this);
}

double Variant::asDouble() const {
  if (const auto* d = std::get_if<double>(&value_)) return *d;
  if (const auto* i = std::get_if<std::int32_t>(&value_)) return *i;
  mismatch("a number", *this);
}

const std::string& Variant::asText() const {
  if (const auto* s = std::get_if<std::string>(&value_)) return *s;
  mismatch("a text", *this);
}

const DispatchPtr& Variant::asObject() const {
  if (const auto* o = std::get_if<DispatchPtr>(&value_); o != nullptr && *o) return *o;
  mismatch("an object", *this);
}

std::string_view typeName(Variant::Type type) {
  switch (type) {
    case Variant::Type::empty:
      return "empty";
    case Variant::Type::boolean:
      return "boolean";
    case Variant::Type::int32:
      return "int32";
    case Variant::Type::real:
      return "double";
    case Variant::Type::text:
      return "text";
    case Variant::Type::object:
      return "object";
  }
  return "unknown";
}

std::string describe(const Variant& v) {
  switch (v.type()) {
    case Variant::Type::empty:
      return "empty";
    case Variant::Type::boolean:
      return v.asBool() ? "true" : "false";
    case Variant::Type::int32:
      return std::to_string(v.asInt32());
    case Variant::Type::real: {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%.17g", v.asDouble());
      return buffer;
    }
    case Variant::Type::text:
      return "\"" + v.asText() + "\"";
    case Variant::Type::object:
      return "object";
  }
  return "unknown";
}

}  // namespace orlenta::host
