// Column letters, cell references and ranges in A1 notation, and absolute addresses.
#include "sheet/a1_address.hpp"

#include <algorithm>

#include "host/automation/column_span.hpp"

namespace orlenta::sheet {

namespace {

// One corner of a range typed by the user: a reference inside the sheet.
std::optional<CellRef> readCorner(std::string_view text) {
  const auto ref = readCellReference(text, true);
  if (!ref || ref->column > maxColumns || ref->row > maxRows) return std::nullopt;
  return CellRef{static_cast<std::int32_t>(ref->row), static_cast<std::int32_t>(ref->column)};
}

}  // namespace

std::optional<CellReferenceText> readCellReference(std::string_view text, bool dollarsAllowed) {
  constexpr std::int64_t cap = std::int64_t{1} << 40;
  CellReferenceText ref;
  std::size_t i = 0;
  if (dollarsAllowed && i < text.size() && text[i] == '$') ++i;
  const std::size_t lettersStart = i;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') break;
    ref.column = std::min(cap, ref.column * 26 + (c - 'A' + 1));
  }
  if (i == lettersStart) return std::nullopt;
  if (dollarsAllowed && i < text.size() && text[i] == '$') ++i;
  const std::size_t digitsStart = i;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    ref.row = std::min(cap, ref.row * 10 + (c - '0'));
  }
  if (i == digitsStart || ref.row == 0) return std::nullopt;
  return ref;
}

std::optional<Range> parseRangeAddress(std::string_view text) {
  const auto colon = text.find(':');
  const auto first = readCorner(text.substr(0, colon));
  if (colon == std::string_view::npos) {
    if (!first) return std::nullopt;
    return Range{*first, *first, false};
  }
  const auto second = readCorner(text.substr(colon + 1));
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

SheetRangeText splitSheetName(std::string_view text) {
  const auto bang = text.rfind('!');
  if (bang == std::string_view::npos) return {std::nullopt, std::string(text)};
  std::string_view name = text.substr(0, bang);
  if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') name = name.substr(1, name.size() - 2);
  return {std::string(name), std::string(text.substr(bang + 1))};
}

std::optional<std::pair<std::int32_t, std::int32_t>> parseColumnSpan(std::string_view text) {
  // The sheet is as wide as the letters reach.
  static_assert(maxColumns == host::automation::lastLetteredColumn);
  return host::automation::parseColumnSpan(text);
}

}  // namespace orlenta::sheet
