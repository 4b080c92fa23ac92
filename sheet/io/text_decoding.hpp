// Turning the bytes of a text file into UTF-8: byte-order marks, UTF-16, and single-byte text.
#pragma once

#include <string>
#include <string_view>

namespace orlenta::sheet::io {

// True when the bytes are valid UTF-8.
[[nodiscard]] bool isValidUtf8(std::string_view bytes);
// Offset of the first byte that does not begin a valid UTF-8 sequence; npos when there is none.
[[nodiscard]] std::size_t firstInvalidUtf8(std::string_view bytes);
// Where that byte lies, in words: "line L, byte B of the line".
[[nodiscard]] std::string placeOfByte(std::string_view bytes, std::size_t offset);

// The bytes as UTF-8: unchanged when they are valid UTF-8, else read as Windows-1252.
[[nodiscard]] std::string utf8OrWindows1252(std::string_view bytes);

// What to do with text that is not valid UTF-8.
enum class LegacyBytes {
  windows1252,  // read it as Windows-1252, the usual single-byte encoding of spreadsheet exports
  refuse,       // a FormatProblem naming where the first invalid byte lies
};

// The text as UTF-8 without a byte-order mark. UTF-16 with a byte-order mark is converted;
// bytes that are not valid UTF-8 are treated as legacy says. Text holding NUL characters is
// binary: a FormatProblem.
[[nodiscard]] std::string decodeText(std::string_view bytes, LegacyBytes legacy = LegacyBytes::windows1252);

}  // namespace orlenta::sheet::io
