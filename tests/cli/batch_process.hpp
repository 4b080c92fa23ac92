// Runs the built orlenta-batch as a process with its output captured, for the end-to-end tests.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace orlenta::cli::testing {

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// The binary with the arguments; stdout and stderr captured through files of a temporary folder.
RunResult runBatchProcess(const std::vector<std::string>& args);

// The same with --json added, the exit status checked and stdout parsed.
nlohmann::json runBatchJson(std::vector<std::string> args, int expectedStatus = 0);

}  // namespace orlenta::cli::testing
