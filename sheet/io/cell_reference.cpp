#include "sheet/io/cell_reference.hpp"

#include <algorithm>

namespace orlenta::sheet::io {

std::string columnLetters(std::int32_t column) {
  std::string letters;
  while (column > 0) {
    const int digit = (column - 1) % 26;
    letters += static_cast<char>('A' + digit);
    column = (column - 1) / 26;
  }
  std::reverse(letters.begin(), letters.end());
  return letters;
}

std::optional<ParsedReference> parseCellReference(std::string_view text) {
  // Values are capped so that absurd references are reported instead of overflowing.
  constexpr std::int64_t cap = std::int64_t{1} << 40;
  ParsedReference ref;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') break;
    ref.column = std::min(cap, ref.column * 26 + (c - 'A' + 1));
  }
  if (i == 0 || i == text.size()) return std::nullopt;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    ref.row = std::min(cap, ref.row * 10 + (c - '0'));
  }
  if (ref.row == 0) return std::nullopt;
  return ref;
}

}  // namespace orlenta::sheet::io
