// The memory a reader may take for one file: inflated parts, their parsed documents, cell
// storage and cell texts, each counted before it is taken. A small file may not ask for more
// than the base limit, far beyond any real workbook of its size; a larger file's limit grows
// with its size, so that large real files still open.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include "sheet/io/format_problem.hpp"
#include "sheet/workbook.hpp"

namespace orlenta::sheet::io {

struct ExpansionLimits {
  std::size_t memoryBytes = std::size_t{768} << 20;
};

// The limits for a file of that many bytes: the base limit, or 64 bytes per byte of the file.
[[nodiscard]] inline ExpansionLimits limitsForFile(std::size_t fileBytes) {
  constexpr std::size_t bytesPerFileByte = 64;
  const ExpansionLimits base;
  const std::size_t scaled = fileBytes > base.memoryBytes / bytesPerFileByte ? fileBytes * bytesPerFileByte : 0;
  return ExpansionLimits{std::max(base.memoryBytes, scaled)};
}

// What a stored text costs: its slot in the sheet's pool and, beyond the short-string room, its
// heap block with the allocator's overhead.
[[nodiscard]] inline std::size_t textCost(std::size_t length) {
  constexpr std::size_t shortRoom = 15;
  constexpr std::size_t allocatorOverhead = 16;
  return sizeof(std::string) + (length > shortRoom ? length + 1 + allocatorOverhead : 0);
}

class ExpansionBudget {
 public:
  explicit ExpansionBudget(const ExpansionLimits& limits) : limits_(limits) {}

  // Takes bytes from the budget; a FormatProblem naming the limit once the file asks for more.
  void take(std::size_t bytes) {
    if (bytes > limits_.memoryBytes - used_) {
      throw FormatProblem("reading the file would take more than " + std::to_string(limits_.memoryBytes >> 20) +
                          " MB of memory, the limit for a file of its size");
    }
    used_ += bytes;
  }
  // Returns bytes taken for something that has been freed.
  void giveBack(std::size_t bytes) { used_ -= std::min(bytes, used_); }

  // Stores a cell after taking what it costs: storage blocks it opens and its text.
  void storeCell(Sheet& sheet, CellRef at, Cell cell) {
    take(sheet.storageCost({at, at, false}) + (cell.text.empty() ? 0 : textCost(cell.text.size())));
    sheet.setCell(at, std::move(cell));
  }

  [[nodiscard]] std::size_t used() const { return used_; }

 private:
  ExpansionLimits limits_;
  std::size_t used_ = 0;
};

// Bytes taken for as long as the holder lives.
class BudgetHold {
 public:
  BudgetHold(ExpansionBudget& budget, std::size_t bytes) : budget_(budget), bytes_(0) {
    budget_.take(bytes);
    bytes_ = bytes;
  }
  ~BudgetHold() { budget_.giveBack(bytes_); }
  BudgetHold(const BudgetHold&) = delete;
  BudgetHold& operator=(const BudgetHold&) = delete;
  void add(std::size_t bytes) {
    budget_.take(bytes);
    bytes_ += bytes;
  }

 private:
  ExpansionBudget& budget_;
  std::size_t bytes_;
};

}  // namespace orlenta::sheet::io
