#include "batch_process.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/file_bytes.hpp"

extern char** environ;  // NOLINT(readability-redundant-declaration): as POSIX asks

namespace orlenta::cli::testing {

using test_support::readBytes;

RunResult runBatchProcess(const std::vector<std::string>& args,
                          std::optional<std::chrono::milliseconds> interruptAfter) {
  std::string pattern = (std::filesystem::temp_directory_path() / "orlenta-batch-run-XXXXXX").string();
  const std::filesystem::path dir = ::mkdtemp(pattern.data());
  const std::string outPath = (dir / "out").string();
  const std::string errPath = (dir / "err").string();
  std::vector<std::string> all{ORLENTA_BATCH_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // SIGINT as a terminal's process has it, even when the tests run with it ignored.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  RunResult result;
  if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ) == 0) {
    int wstatus = 0;
    if (interruptAfter) {
      std::this_thread::sleep_for(*interruptAfter);
      ::kill(pid, SIGINT);
      // A run that ignored the interrupt is ended rather than left to hang the tests.
      for (int i = 0; i < 600 && waitpid(pid, &wstatus, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (::kill(pid, 0) == 0) ::kill(pid, SIGKILL);
    }
    waitpid(pid, &wstatus, 0);
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  result.out = readBytes(outPath);
  result.err = readBytes(errPath);
  std::filesystem::remove_all(dir);
  return result;
}

nlohmann::json runBatchJson(std::vector<std::string> args, int expectedStatus) {
  args.emplace_back("--json");
  const RunResult r = runBatchProcess(args);
  EXPECT_EQ(r.status, expectedStatus) << r.err;
  return nlohmann::json::parse(r.out);
}

}  // namespace orlenta::cli::testing
