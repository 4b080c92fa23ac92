#include "cli/export_target.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "sheet/io/output_file.hpp"

namespace orlenta::cli {

namespace {

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

std::optional<std::string> exportNameProblem(std::string_view target) {
  std::string extension = std::filesystem::path(target).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".xlsx") return std::nullopt;
  return "--export: '" + std::string(target) + "' does not end in .xlsx (the copy is an XLSX workbook)";
}

std::optional<std::string> outputTargetProblem(std::string_view option, const std::string& input,
                                               const std::string& target) {
  const std::string name = std::string(option) + " '" + target + "': ";
  if (auto problem = sheet::io::foreignLinkProblem(target)) return name + *problem;
  struct stat targetStatus {};
  // A target that cannot be looked at (not there yet, a dangling link) is left to the save.
  if (::stat(target.c_str(), &targetStatus) != 0) return std::nullopt;
  if (!S_ISREG(targetStatus.st_mode)) {
    return name + "it exists and is " + kindOf(targetStatus.st_mode) + "; only a regular file is replaced";
  }
  struct stat inputStatus {};
  if (::stat(input.c_str(), &inputStatus) == 0 && inputStatus.st_dev == targetStatus.st_dev &&
      inputStatus.st_ino == targetStatus.st_ino) {
    return name + "it is the input file, which is never overwritten";
  }
  return std::nullopt;
}

}  // namespace orlenta::cli
