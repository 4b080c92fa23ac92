// Late-bound automation value: empty, boolean, 32-bit integer, double, text or an object reference.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace orlenta::host {

class Dispatch;
using DispatchPtr = std::shared_ptr<Dispatch>;

class Variant {
 public:
  enum class Type { empty, boolean, int32, real, text, object };

  Variant() = default;
  // Exact types only, so a literal such as "A:A" never becomes a boolean.
  template <typename T>
  requires std::is_same_v<T, bool> Variant(T b) : value_(b) {}  // NOLINT(google-explicit-constructor)
  Variant(std::int32_t i) : value_(i) {}                        // NOLINT(google-explicit-constructor)
  Variant(double d) : value_(d) {}                              // NOLINT(google-explicit-constructor)
  Variant(std::string s) : value_(std::move(s)) {}              // NOLINT(google-explicit-constructor)
  Variant(std::string_view s) : value_(std::string(s)) {}       // NOLINT(google-explicit-constructor)
  Variant(const char* s) : value_(std::string(s)) {}            // NOLINT(google-explicit-constructor)
  Variant(DispatchPtr object) : value_(std::move(object)) {}    // NOLINT(google-explicit-constructor)

  [[nodiscard]] Type type() const { return static_cast<Type>(value_.index()); }
  [[nodiscard]] bool isEmpty() const { return type() == Type::empty; }

  // Typed access; each throws HostError naming the expected and the actual type.
  [[nodiscard]] bool asBool() const;
  [[nodiscard]] std::int32_t asInt32() const;  // also an integral double within range
  [[nodiscard]] double asDouble() const;       // also an int32
  [[nodiscard]] const std::string& asText() const;
  [[nodiscard]] const DispatchPtr& asObject() const;  // never null

  bool operator==(const Variant& other) const = default;

 private:
  std::variant<std::monostate, bool, std::int32_t, double, std::string, DispatchPtr> value_;
};

[[nodiscard]] std::string_view typeName(Variant::Type type);
// For messages and test output: "empty", "true", "42", "2.5", "\"text\"", "object".
[[nodiscard]] std::string describe(const Variant& v);

}  // namespace orlenta::host
