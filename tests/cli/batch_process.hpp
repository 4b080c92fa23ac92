// Runs the built orlenta-batch as a process with its output captured, for the end-to-end tests.
#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace orlenta::cli::testing {

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// The binary with the arguments; stdout and stderr captured through files of a temporary folder.
// With interruptAfter, the run gets SIGINT (as Ctrl-C gives it) after that time.
RunResult runBatchProcess(const std::vector<std::string>& args,
                          std::optional<std::chrono::milliseconds> interruptAfter = std::nullopt);

// The same with --json added, the exit status checked and stdout parsed.
nlohmann::json runBatchJson(std::vector<std::string> args, int expectedStatus = 0);

}  // namespace orlenta::cli::testing
