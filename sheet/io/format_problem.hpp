// The problem a file reader or writer found, before the file's name is attached to it.
#pragma once

#include <stdexcept>
#include <string>

namespace orlenta::sheet::io {

class FormatProblem : public std::runtime_error {
 public:
  explicit FormatProblem(const std::string& problem) : std::runtime_error(problem) {}
};

}  // namespace orlenta::sheet::io
