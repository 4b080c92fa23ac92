// Shared checks of the embedded host's automation objects: call kinds, argument counts and
// types, and the conversion of any internal failure into a host error.
#pragma once

#include <exception>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "host/dispatch.hpp"

namespace orlenta::sheet::automation {

using host::CallKind;
using host::HostError;
using host::isMember;
using host::Variant;

[[noreturn]] void unknownMember(std::string_view object, std::string_view member);
// A reading member accepts the method and the property-get kinds.
void requireRead(std::string_view member, CallKind kind);
void requirePut(std::string_view member, CallKind kind);
void requireArgumentCount(std::string_view member, std::span<const Variant> args, std::size_t count);
// A 1-based row or column argument: an int32 or an integral double.
[[nodiscard]] std::int32_t indexArgument(std::string_view member, const Variant& arg);
// A property put's value: its one argument.
[[nodiscard]] const Variant& putValue(std::string_view member, std::span<const Variant> args);

// Runs a member body; a failure that is not already a host error becomes one.
template <typename Body>
Variant guarded(Body&& body) {
  try {
    return body();
  } catch (const HostError&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw HostError("Not enough memory");
  } catch (const std::exception& e) {
    throw HostError(e.what());
  }
}

}  // namespace orlenta::sheet::automation
