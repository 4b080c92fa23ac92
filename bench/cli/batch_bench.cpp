// The batch tool in-process: opening the airline workbook, loading the range and the airline fit.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/batch_run.hpp"

namespace {

const std::string airline = std::string(ORLENTA_SAMPLES) + "/airline-passengers.csv";

void runArgs(benchmark::State& state, const std::vector<std::string>& args) {
  for (auto _ : state) {
    std::ostringstream out, err;
    const int status = orlenta::cli::runBatch(args, out, err, false);
    if (status != 0) state.SkipWithError("the batch run failed");
    benchmark::DoNotOptimize(out.str().size());
  }
}

void BM_AirlineEstimation(benchmark::State& state) {
  runArgs(state,
          {"estimate", airline, "--range", "A2:B145", "--log", "--dif", "(1)(12)", "--ma", "(1)(12)", "--no-constant"});
}
BENCHMARK(BM_AirlineEstimation)->Unit(benchmark::kMillisecond);

void BM_AirlineEstimationJson(benchmark::State& state) {
  runArgs(state, {"estimate", airline, "--range", "A2:B145", "--log", "--dif", "(1)(12)", "--ma", "(1)(12)",
                  "--no-constant", "--json"});
}
BENCHMARK(BM_AirlineEstimationJson)->Unit(benchmark::kMillisecond);

void BM_AirlineMovingAverageSearch(benchmark::State& state) {
  runArgs(state, {"movavg", airline, "--range", "A2:B145", "--search"});
}
BENCHMARK(BM_AirlineMovingAverageSearch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
