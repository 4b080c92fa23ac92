#include "app/text_table.hpp"

#include <algorithm>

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

}  // namespace orlenta::app
