// A bound on how much cell text a file may expand into through references and repeats (shared
// strings, repeated cells, space runs), so a small file cannot claim unbounded memory.
#pragma once

#include <cstdint>
#include <string>

#include "sheet/io/format_problem.hpp"

namespace orlenta::sheet::io {

// Far beyond any real workbook, well within the memory of the machines it runs on.
inline constexpr std::int64_t defaultExpansionBytes = std::int64_t{1} << 32;

class ExpansionBudget {
 public:
  explicit ExpansionBudget(std::int64_t bytes = defaultExpansionBytes) : limit_(bytes), left_(bytes) {}

  // Takes bytes from the budget; a FormatProblem once the file has asked for more than the limit.
  void spend(std::int64_t bytes) {
    if (bytes > left_) {
      throw FormatProblem("the file's repeats and references expand into more than " + std::to_string(limit_) +
                          " bytes of cell text");
    }
    left_ -= bytes;
  }

 private:
  std::int64_t limit_;
  std::int64_t left_;
};

}  // namespace orlenta::sheet::io
