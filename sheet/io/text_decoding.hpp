// Turning the bytes of a text file into UTF-8: byte-order marks, UTF-16, and single-byte text.
#pragma once

#include <string>
#include <string_view>

namespace orlenta::sheet::io {

// True when the bytes are valid UTF-8.
[[nodiscard]] bool isValidUtf8(std::string_view bytes);

// The text as UTF-8 without a byte-order mark. UTF-16 with a byte-order mark is converted;
// bytes that are not valid UTF-8 are read as Windows-1252, the usual single-byte encoding
// of spreadsheet exports. Text holding NUL characters is binary: a FormatProblem.
[[nodiscard]] std::string decodeText(std::string_view bytes);

}  // namespace orlenta::sheet::io
