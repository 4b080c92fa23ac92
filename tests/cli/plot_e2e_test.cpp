// --plot end to end: the built tool draws its pictures without a display, and refuses what it
// cannot draw before it runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/file_bytes.hpp"

extern char** environ;  // NOLINT(readability-redundant-declaration): as POSIX asks

namespace orlenta::cli {
namespace {

namespace fs = std::filesystem;

const std::string airline = std::string(ORLENTA_TEST_DATA) + "/airline-passengers.csv";

using test_support::readBytes;

struct Plot : testing::Test {
  fs::path dir;
  Plot() {
    std::string pattern = (fs::temp_directory_path() / "orlenta-plot-test-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
  }
  ~Plot() override { fs::remove_all(dir); }
  std::string leakSuppressions = std::string("LSAN_OPTIONS=suppressions=") + ORLENTA_QT_LEAK_SUPPRESSIONS;

  // Runs the tool as a session without a display would: no DISPLAY, WAYLAND_DISPLAY or
  // QT_QPA_PLATFORM in its environment. Returns the exit status; stderr goes to `err`.
  int run(std::vector<std::string> args, std::string* err = nullptr) {
    std::vector<std::string> all{ORLENTA_BATCH_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string_view entry(*e);
      if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") ||
          entry.starts_with("QT_QPA_PLATFORM=") || entry.starts_with("LSAN_OPTIONS=")) {
        continue;
      }
      env.push_back(*e);
    }
    env.push_back(leakSuppressions.data());
    env.push_back(nullptr);
    const std::string errPath = (dir / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) == 0) {
      int wstatus = 0;
      waitpid(pid, &wstatus, 0);
      status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (err != nullptr) *err = readBytes(errPath);
    return status;
  }
};

// Width and height from a PNG's header chunk.
std::pair<unsigned, unsigned> pngSize(const std::string& png) {
  const auto big = [&](std::size_t at) {
    return (static_cast<unsigned>(static_cast<unsigned char>(png[at])) << 24) |
           (static_cast<unsigned>(static_cast<unsigned char>(png[at + 1])) << 16) |
           (static_cast<unsigned>(static_cast<unsigned char>(png[at + 2])) << 8) |
           static_cast<unsigned>(static_cast<unsigned char>(png[at + 3]));
  };
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
  return {big(16), big(20)};
}

TEST_F(Plot, EveryCommandDrawsItsPicture) {
  const std::vector<std::string> model{"--log", "--dif", "(1)(12)", "--ma", "(1)(12)", "--no-constant"};
  const std::vector<std::vector<std::string>> commands{{"identify", airline, "--log", "--dif", "(1)(12)"},
                                                       {"estimate", airline},
                                                       {"forecast", airline, "--origin", "132"},
                                                       {"movavg", airline},
                                                       {"rsi", airline},
                                                       {"rsi", airline, "--walk-forward", "3"},
                                                       {"macd", airline, "--search"},
                                                       {"transform", airline, "--transform", "log"}};
  for (auto args : commands) {
    if (args[0] == "estimate" || args[0] == "forecast") args.insert(args.end(), model.begin(), model.end());
    const fs::path png = dir / (args[0] + ".png");
    args.insert(args.end(), {"--plot", png.string(), "--size", "640x400"});
    std::string err;
    ASSERT_EQ(run(args, &err), 0) << args[0] << ": " << err;
    EXPECT_EQ(pngSize(readBytes(png)), std::make_pair(640u, 400u)) << args[0];
  }
}

TEST_F(Plot, SvgIsVectorWithText) {
  const fs::path svg = dir / "fan.svg";
  ASSERT_EQ(run({"forecast", airline, "--log", "--dif", "(1)(12)", "--ma", "(1)(12)", "--plot", svg.string()}), 0);
  const std::string text = readBytes(svg);
  EXPECT_NE(text.find("<svg"), std::string::npos);
  EXPECT_NE(text.find("width=\"1200"), std::string::npos);
  EXPECT_NE(text.find(">Forecasts of "), std::string::npos);  // the title as text
  EXPECT_EQ(text.find("<image"), std::string::npos);
}

TEST_F(Plot, RefusalsComeBeforeAnythingRuns) {
  const fs::path missing = dir / "missing.csv";
  std::string err;
  // Usage errors win over the missing workbook: nothing was opened.
  EXPECT_EQ(run({"identify", missing.string(), "--plot", (dir / "a.jpg").string()}, &err), 2);
  EXPECT_NE(err.find(".png or .svg"), std::string::npos) << err;
  EXPECT_EQ(run({"identify", airline, "--plot", (dir / "a.png").string(), "--size", "10x10"}), 2);
  EXPECT_EQ(run({"identify", airline, "--size", "800x600"}), 2);
  EXPECT_FALSE(fs::exists(dir / "a.jpg"));
  EXPECT_FALSE(fs::exists(dir / "a.png"));
}

TEST_F(Plot, AStoppedAnalysisOrAnUnwritableFileDrawsNothing) {
  std::string err;
  // Too many lags for the series: the analysis stops with its message, no picture.
  EXPECT_EQ(run({"identify", airline, "--lags", "500", "--plot", (dir / "a.png").string()}, &err), 1);
  EXPECT_FALSE(fs::exists(dir / "a.png"));
  EXPECT_EQ(run({"identify", airline, "--plot", (dir / "no-folder" / "a.png").string()}, &err), 1);
  EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
}

}  // namespace
}  // namespace orlenta::cli
