// Where --export and --plot may write: never the input file (under any name or link), either a
// file that does not exist yet or a regular file, which the output then replaces, and never
// through another user's symbolic link in a shared folder; --export's name ends in .xlsx.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orlenta::cli {

// The usage error for an export name without the .xlsx extension (any case), or nothing.
std::optional<std::string> exportNameProblem(std::string_view target);

// Why the target of an output option ("--export", "--plot") must not be written now, or nothing:
// it is the input file (same device and inode, links followed), it exists and is not a regular
// file (a folder, a device, a pipe, also behind a symbolic link), or it is a symbolic link of
// another user in a sticky, world-writable folder.
std::optional<std::string> outputTargetProblem(std::string_view option, const std::string& input,
                                               const std::string& target);

// outputTargetProblem for --export.
inline std::optional<std::string> exportTargetProblem(const std::string& input, const std::string& target) {
  return outputTargetProblem("--export", input, target);
}

}  // namespace orlenta::cli
