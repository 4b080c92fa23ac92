#include "app/text_table.hpp"

#include <algorithm>
#include <optional>

namespace orlenta::app {

std::string alignedTable(const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& leftAligned) {
  std::vector<std::size_t> widths(leftAligned.size(), 0);
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  std::string out;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i) {
      if (i > 0) line += "  ";
      const std::string pad(widths[i] - row[i].size(), ' ');
      line += leftAligned[i] ? row[i] + pad : pad + row[i];
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + '\n';
  }
  return out;
}

namespace {

// The part of a figure from its decimal separator on ("" for a whole number); none for a cell
// that is not a figure.
std::optional<std::size_t> fractionLength(const std::string& cell, char separator) {
  if (cell.empty() || std::none_of(cell.begin(), cell.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const std::size_t at = cell.find(separator);
  return at == std::string::npos ? 0 : cell.size() - at;
}

}  // namespace

void alignOnDecimalSeparator(std::vector<std::vector<std::string>>& rows, std::size_t column, char separator,
                             std::size_t firstRow) {
  std::size_t widest = 0;
  for (std::size_t r = firstRow; r < rows.size(); ++r) {
    if (column >= rows[r].size()) continue;
    widest = std::max(widest, fractionLength(rows[r][column], separator).value_or(0));
  }
  for (std::size_t r = firstRow; r < rows.size(); ++r) {
    if (column >= rows[r].size()) continue;
    std::string& cell = rows[r][column];
    if (const auto fraction = fractionLength(cell, separator)) cell.append(widest - *fraction, ' ');
  }
}

}  // namespace orlenta::app
