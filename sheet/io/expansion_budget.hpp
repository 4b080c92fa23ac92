// Bounds on what a small file may make a reader build: cell text copied through references and
// repeats (shared strings, repeated cells, space runs), and cell storage filled by cells that lie
// far apart. Both lie far beyond any real workbook.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "sheet/io/format_problem.hpp"

namespace orlenta::sheet::io {

struct ExpansionLimits {
  std::int64_t textBytes = std::int64_t{1} << 32;
  std::size_t storageBytes = std::size_t{8} << 30;
};

class ExpansionBudget {
 public:
  explicit ExpansionBudget(const ExpansionLimits& limits) : limits_(limits), textLeft_(limits.textBytes) {}

  // Takes bytes of copied text from the budget; a FormatProblem once the file has asked for more.
  void spend(std::int64_t bytes) {
    if (bytes > textLeft_) {
      throw FormatProblem("the file's repeats and references expand into more than " +
                          std::to_string(limits_.textBytes) + " bytes of cell text");
    }
    textLeft_ -= bytes;
  }

  // Checks the storage of the sheet being read, together with that of the sheets read before it.
  void checkStorage(std::size_t sheetBytes) const {
    if (sheetBytes > limits_.storageBytes - std::min(doneStorage_, limits_.storageBytes)) {
      throw FormatProblem("the file's cells lie so far apart that they would fill more than " +
                          std::to_string(limits_.storageBytes) + " bytes of storage");
    }
  }
  // Counts a finished sheet's storage against the later ones.
  void finishSheet(std::size_t sheetBytes) { doneStorage_ += sheetBytes; }

 private:
  ExpansionLimits limits_;
  std::int64_t textLeft_;
  std::size_t doneStorage_ = 0;
};

}  // namespace orlenta::sheet::io
