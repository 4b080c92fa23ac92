#include "sheet/range_text.hpp"

#include <algorithm>

#include "sheet/a1_address.hpp"

namespace orlenta::sheet {

namespace {

// "$B$12" or "b12": column letters then row digits, each optionally preceded by "$".
std::optional<CellRef> parseCell(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '$') ++i;
  std::int64_t column = 0;
  const std::size_t lettersStart = i;
  while (i < text.size() && ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z'))) {
    const char upper = static_cast<char>(text[i] >= 'a' ? text[i] - 'a' + 'A' : text[i]);
    column = column * 26 + (upper - 'A' + 1);
    if (column > maxColumns) return std::nullopt;
    ++i;
  }
  if (i == lettersStart) return std::nullopt;
  if (i < text.size() && text[i] == '$') ++i;
  std::int64_t row = 0;
  const std::size_t digitsStart = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    row = row * 10 + (text[i] - '0');
    if (row > maxRows) return std::nullopt;
    ++i;
  }
  if (i == digitsStart || i != text.size() || row < 1) return std::nullopt;
  return CellRef{static_cast<std::int32_t>(row), static_cast<std::int32_t>(column)};
}

}  // namespace

std::optional<Range> parseRangeText(std::string_view text) {
  const auto colon = text.find(':');
  const auto first = parseCell(text.substr(0, colon));
  if (colon == std::string_view::npos) {
    if (!first) return std::nullopt;
    return Range{*first, *first, false};
  }
  const auto second = parseCell(text.substr(colon + 1));
  if (first && second) {
    return Range{{std::min(first->row, second->row), std::min(first->column, second->column)},
                 {std::max(first->row, second->row), std::max(first->column, second->column)},
                 false};
  }
  if (first || second) return std::nullopt;
  // Whole columns: "A:B" or "$A:$B".
  std::string letters;
  for (const char c : text) {
    if (c != '$') letters += c;
  }
  const auto span = parseColumnSpan(letters);
  if (!span || letters.find(':') == std::string::npos) return std::nullopt;
  return Range{{1, span->first}, {maxRows, span->second}, true};
}

}  // namespace orlenta::sheet
