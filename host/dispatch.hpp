// The late-bound dispatch interface: members invoked by name and call kind, failures as HostError.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/variant.hpp"

namespace orlenta::host {

enum class CallKind { method, propertyGet, propertyPut };

[[nodiscard]] std::string_view callKindName(CallKind kind);

// A failed automation call; what() is the host's error text.
class HostError : public std::runtime_error {
 public:
  explicit HostError(const std::string& hostText) : std::runtime_error(hostText) {}
};

// The host application itself has ended (its process is gone): no later call can succeed. The
// text names the host ("LibreOffice ended").
class HostLost : public HostError {
 public:
  using HostError::HostError;
};

// An automation object. Member names resolve without regard to case. A property put passes the
// new value as the last argument.
class Dispatch {
 public:
  virtual ~Dispatch() = default;
  virtual Variant invoke(std::string_view member, CallKind kind, std::span<const Variant> args) = 0;
};

// ASCII case-insensitive equality; `lowerName` must already be lower case.
[[nodiscard]] constexpr bool isMember(std::string_view name, std::string_view lowerName) {
  if (name.size() != lowerName.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerName[i]) return false;
  }
  return true;
}

}  // namespace orlenta::host
