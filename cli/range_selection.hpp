// Which cells the batch tool analyses: the sheet and range of the command line, or their defaults.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "sheet/workbook.hpp"

namespace orlenta::cli {

// A failure before the analysis: the file, the sheet or the range (what() is the message).
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Makes the named sheet (default: the first) active and selects the range on it (default: the
// sheet's used range without a leading row of headings, texts none of which reads as a number;
// A1 on an empty sheet). The default range is as wide as the heading row and most data rows
// are: a few rows with stray cells beyond that width do not widen it, and the returned warning
// names them (empty when there is none). Throws InputError for a sheet that is not there.
std::string selectRange(sheet::Workbook& workbook, const std::optional<std::string>& sheetName,
                        const std::optional<sheet::Range>& range);

}  // namespace orlenta::cli
