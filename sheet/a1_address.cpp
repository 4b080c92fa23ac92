// Column letters and absolute A1 addresses.
#include "sheet/a1_address.hpp"

#include <algorithm>

namespace orlenta::sheet {

namespace {

// Letters of one column reference, optionally after "$"; 0 when not letters or out of range.
std::int32_t parseColumnLetters(std::string_view text) {
  if (!text.empty() && text.front() == '$') text.remove_prefix(1);
  if (text.empty() || text.size() > 3) return 0;
  std::int32_t column = 0;
  for (char c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return 0;
    column = column * 26 + (c - 'A' + 1);
  }
  return column <= maxColumns ? column : 0;
}

}  // namespace

std::string columnLetters(std::int32_t column) {
  std::string letters;
  while (column > 0) {
    const std::int32_t digit = (column - 1) % 26;
    letters.push_back(static_cast<char>('A' + digit));
    column = (column - 1) / 26;
  }
  std::reverse(letters.begin(), letters.end());
  return letters;
}

std::string absoluteAddress(const Range& range) {
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on chains of operator+.
  std::string address;
  const auto appendColumn = [&](std::int32_t column) {
    address.push_back('$');
    address.append(columnLetters(column));
  };
  const auto appendCell = [&](CellRef at) {
    appendColumn(at.column);
    address.push_back('$');
    address.append(std::to_string(at.row));
  };
  if (range.wholeColumns) {
    appendColumn(range.topLeft.column);
    address.push_back(':');
    appendColumn(range.bottomRight.column);
    return address;
  }
  appendCell(range.topLeft);
  if (range.topLeft != range.bottomRight) {
    address.push_back(':');
    appendCell(range.bottomRight);
  }
  return address;
}

std::optional<std::pair<std::int32_t, std::int32_t>> parseColumnSpan(std::string_view text) {
  const auto colon = text.find(':');
  const std::int32_t first = parseColumnLetters(text.substr(0, colon));
  const std::int32_t last = colon == std::string_view::npos ? first : parseColumnLetters(text.substr(colon + 1));
  if (first == 0 || last == 0) return std::nullopt;
  return std::pair{std::min(first, last), std::max(first, last)};
}

}  // namespace orlenta::sheet
