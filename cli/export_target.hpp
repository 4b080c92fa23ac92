// Where --export may write: a name ending in .xlsx, never the input file (under any name or link),
// and either a file that does not exist yet or a regular file, which the copy then replaces.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orlenta::cli {

// The usage error for an export name without the .xlsx extension (any case), or nothing.
std::optional<std::string> exportNameProblem(std::string_view target);

// Why the target must not be written now, or nothing: it is the input file (same device and
// inode, links followed), or it exists and is not a regular file (a folder, a device, a pipe,
// also behind a symbolic link).
std::optional<std::string> exportTargetProblem(const std::string& input, const std::string& target);

}  // namespace orlenta::cli
