// The built orlenta-batch as a whole process, once per benchmark, on a 1,000,000-row CSV written
// when the benchmark starts: the text mode of movavg against a bare identification, and the
// default moving-average search.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int rowCount = 1'000'000;

// A dated random walk of prices with a row of headings, removed at exit.
class GeneratedCsv {
 public:
  GeneratedCsv() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orlenta-batch-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    path_ = (folder_ / "prices.csv").string();
    std::ofstream out(path_, std::ios::binary);
    out << "Date,Close\n";
    std::mt19937_64 random(15);
    std::normal_distribution<double> step(0.0, 0.01);
    double price = 100.0;
    std::array<char, 64> buffer{};
    for (int i = 0; i < rowCount; ++i) {
      price *= std::exp(step(random));
      auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), 30000 + i);
      *r.ptr++ = ',';
      r = std::to_chars(r.ptr, buffer.data() + buffer.size(), price, std::chars_format::fixed, 4);
      *r.ptr++ = '\n';
      out.write(buffer.data(), r.ptr - buffer.data());
    }
  }
  ~GeneratedCsv() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  GeneratedCsv(const GeneratedCsv&) = delete;
  GeneratedCsv& operator=(const GeneratedCsv&) = delete;
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  std::filesystem::path folder_;
  std::string path_;
};

const GeneratedCsv& csv() {
  static const GeneratedCsv file;
  return file;
}

// Runs the binary with stdout and stderr on /dev/null; the exit status, or -1.
int runBatch(const std::vector<std::string>& args) {
  std::vector<std::string> all{ORLENTA_BATCH_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int wstatus = 0;
    if (waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) status = WEXITSTATUS(wstatus);
  }
  posix_spawn_file_actions_destroy(&actions);
  return status;
}

void runProcess(benchmark::State& state, std::vector<std::string> args) {
  if (csv().path().empty()) {
    state.SkipWithError("cannot write the CSV file");
    return;
  }
  args.insert(args.begin() + 1, csv().path());
  for (auto _ : state) {
    if (runBatch(args) != 0) state.SkipWithError("the batch run failed");
  }
}

void BM_IdentifyOneLag(benchmark::State& state) { runProcess(state, {"identify", "--lags", "1"}); }
BENCHMARK(BM_IdentifyOneLag)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MovingAveragesText(benchmark::State& state) { runProcess(state, {"movavg"}); }
BENCHMARK(BM_MovingAveragesText)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MovingAveragesJson(benchmark::State& state) { runProcess(state, {"movavg", "--json"}); }
BENCHMARK(BM_MovingAveragesJson)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The default search of the moving-average dialog: its own choice of threads (0: the processors
// the process may use) against a given count. Run under taskset -c 0-3 the two are to match.
void BM_MovingAverageSearch(benchmark::State& state) {
  std::vector<std::string> args{"movavg", "--search"};
  if (state.range(0) > 0) args.insert(args.end(), {"--threads", std::to_string(state.range(0))});
  runProcess(state, std::move(args));
}
BENCHMARK(BM_MovingAverageSearch)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(4)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
