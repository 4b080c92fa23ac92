// A small streaming JSON writer: full-precision numbers, "." decimal point, escaped strings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orlenta::cli {

// Builds one JSON document into a string. Commas and nesting are tracked; a key must precede
// every value inside an object. Doubles are written in their shortest round-trip form, and
// non-finite doubles as null. Strings are escaped; bytes that are not valid UTF-8 become U+FFFD.
// A writer made with enabled = false ignores every call and builds nothing (text output).
class JsonWriter {
 public:
  JsonWriter() = default;
  explicit JsonWriter(bool enabled) : enabled_(enabled) {}

  // False when the writer ignores its calls: loops that only write JSON can be skipped.
  [[nodiscard]] bool enabled() const { return enabled_; }

  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  JsonWriter& key(std::string_view name);

  JsonWriter& value(double number);
  JsonWriter& value(std::int64_t number);
  JsonWriter& value(std::int32_t number) { return value(static_cast<std::int64_t>(number)); }
  JsonWriter& value(bool flag);
  JsonWriter& value(std::string_view text);
  JsonWriter& value(const char* text) { return value(std::string_view(text)); }
  JsonWriter& null();

  // key(name) followed by value(v).
  template <class T>
  JsonWriter& field(std::string_view name, const T& v) {
    key(name);
    return value(v);
  }

  // The document so far (complete once every object and array is closed).
  [[nodiscard]] const std::string& text() const { return out_; }

 private:
  void beforeValue();
  void writeString(std::string_view text);

  std::string out_;
  // One entry per open container: true once it holds an element.
  std::vector<bool> hasElement_;
  bool afterKey_ = false;
  bool enabled_ = true;
};

// The shortest text that reads back as the same double ("0.1", "1e-07", "-0"); "null" when
// the value is not finite.
std::string jsonNumber(double number);

}  // namespace orlenta::cli
