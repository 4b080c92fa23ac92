// A tiny strict JSON reader for the tests: checks the batch tool's documents and looks keys up.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orlenta::cli::testing {

struct JsonValue {
  enum class Kind { null, boolean, number, string, array, object };
  Kind kind = Kind::null;
  bool boolean = false;
  double number = 0.0;
  std::string string;
  std::vector<JsonValue> array;
  std::vector<std::pair<std::string, JsonValue>> object;

  [[nodiscard]] bool isNull() const { return kind == Kind::null; }
  [[nodiscard]] bool has(std::string_view key) const {
    for (const auto& [k, v] : object) {
      if (k == key) return true;
    }
    return false;
  }
  // The member of an object; throws when it is missing or this is not an object.
  [[nodiscard]] const JsonValue& operator[](std::string_view key) const {
    if (kind != Kind::object) throw std::runtime_error("not an object looking up " + std::string(key));
    for (const auto& [k, v] : object) {
      if (k == key) return v;
    }
    throw std::runtime_error("missing key " + std::string(key));
  }
  [[nodiscard]] const JsonValue& operator[](std::size_t index) const { return array.at(index); }
  [[nodiscard]] std::size_t size() const { return kind == Kind::array ? array.size() : object.size(); }
};

// Parses one complete document; throws std::runtime_error with the offset on any error.
JsonValue parseJson(std::string_view text);

}  // namespace orlenta::cli::testing
