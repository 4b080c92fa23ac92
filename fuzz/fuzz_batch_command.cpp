// The batch tool's command line, run in-process on a small workbook: the input is the argument
// list, one argument a line. It runs in a folder of its own that holds only the workbook
// "prices.csv"; arguments naming other folders are left out, and so are searches, which may
// run for as long as they are asked to.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch_run.hpp"

namespace {

std::string fixture() {
  std::string text = "Date,Close\n";
  for (int day = 1; day <= 40; ++day) {
    text += "2020-02-" + std::string(day < 10 ? "0" : "") + std::to_string(day % 29 + 1) + ",";
    text += std::to_string(100 + (day * 37) % 23) + "." + std::to_string(day % 10) + "\n";
  }
  return text;
}

void resetFolder(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
  std::ofstream(folder / "prices.csv") << fixture();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "orlenta-fuzz-batch-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder = std::filesystem::current_path();
  std::vector<std::string> args;
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  bool dropValue = false;
  for (std::string line; std::getline(lines, line);) {
    if (dropValue) {
      dropValue = false;
      continue;
    }
    if (line.rfind("--search", 0) == 0) {
      dropValue = line == "--search";
      continue;
    }
    if (line.find('/') != std::string::npos) continue;
    args.push_back(line);
  }
  resetFolder(folder);
  std::ostringstream out;
  std::ostringstream err;
  const int status = orlenta::cli::runBatch(args, out, err, false);
  if (status < 0 || status > 2) __builtin_trap();
  return 0;
}
