// Column letters of a span read as column numbers.
#include "host/automation/column_span.hpp"

#include <algorithm>

namespace orlenta::host::automation {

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
  return column <= lastLetteredColumn ? column : 0;
}

}  // namespace

std::optional<std::pair<std::int32_t, std::int32_t>> parseColumnSpan(std::string_view text) {
  const auto colon = text.find(':');
  const std::int32_t first = parseColumnLetters(text.substr(0, colon));
  const std::int32_t last = colon == std::string_view::npos ? first : parseColumnLetters(text.substr(colon + 1));
  if (first == 0 || last == 0) return std::nullopt;
  return std::pair{std::min(first, last), std::max(first, last)};
}

}  // namespace orlenta::host::automation
