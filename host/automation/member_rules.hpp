// The rules every automation member of a host checks, whatever host it is: call kinds, argument
// counts and types, the text of an unknown member, and the conversion of any internal failure
// into a host error.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "host/dispatch.hpp"

namespace orlenta::host::automation {

// One entry of an object's member table: the member's name in lower case and its id.
template <typename Member>
struct MemberName {
  std::string_view lowerName;
  Member member;
};

// The member a name of any case calls, or `unknown`. The table is a template argument so that
// each name is compared as a constant: a member is looked up at every automation call.
template <const auto& table, typename Member>
[[nodiscard]] constexpr Member findMember(std::string_view name, Member unknown) {
  constexpr std::size_t count = std::tuple_size_v<std::remove_cvref_t<decltype(table)>>;
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    Member found = unknown;
    (void)((isMember(name, table[I].lowerName) ? (found = table[I].member, true) : false) || ...);
    return found;
  }
  (std::make_index_sequence<count>{});
}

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

// A member's body as a backend's call hook receives it: a reference to the caller's lambda,
// neither copied nor allocated. Valid for the length of the call only.
class MemberBody {
 public:
  template <typename Body>
  requires std::is_invocable_r_v<Variant, Body&>
  explicit MemberBody(Body& body) : body_(&body), run_([](void* b) -> Variant { return (*static_cast<Body*>(b))(); }) {}

  Variant operator()() const { return run_(body_); }

 private:
  void* body_;
  Variant (*run_)(void*);
};

// The size of a host's sheets.
struct SheetSize {
  std::int32_t rows = 0;
  std::int32_t columns = 0;
};

}  // namespace orlenta::host::automation
