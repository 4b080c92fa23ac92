// --each-column on generated universes: 10,000 monthly series of 144 points (default selection
// grid, the best model's 12 forecasts each) and 5,000 daily price series of 2,500 points (the
// moving-average dialog's default search each).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch_run.hpp"

namespace {

namespace fs = std::filesystem;

// A CSV of `series` columns of `points` rows, with a heading row; monthly: a seasonal series with
// trend (logarithms of an airline-like pattern), else a geometric random walk of prices.
std::string universe(int series, int points, bool monthly) {
  const fs::path path = fs::temp_directory_path() / ("orlenta-universe-" + std::to_string(series) + "x" +
                                                     std::to_string(points) + (monthly ? "m" : "d") + ".csv");
  if (fs::exists(path)) return path.string();
  std::mt19937_64 random(2027);
  std::normal_distribution<double> noise(0.0, 1.0);
  std::vector<std::vector<double>> columns(static_cast<std::size_t>(series));
  for (auto& c : columns) {
    c.resize(static_cast<std::size_t>(points));
    double level = 5.0 + noise(random) * 0.3;
    double walk = 100.0;
    const double amplitude = 0.1 + 0.05 * std::abs(noise(random));
    for (int t = 0; t < points; ++t) {
      if (monthly) {
        level += 0.01 + 0.02 * noise(random);
        c[static_cast<std::size_t>(t)] =
            std::round(std::exp(level + amplitude * std::sin(6.283185307179586 * t / 12.0) + 0.03 * noise(random)) *
                       100.0) /
            100.0;
      } else {
        walk *= std::exp(0.0002 + 0.012 * noise(random));
        c[static_cast<std::size_t>(t)] = std::round(walk * 100.0) / 100.0;
      }
    }
  }
  std::ostringstream out;
  for (int s = 0; s < series; ++s) out << (s ? "," : "") << "s" << s;
  out << '\n';
  for (int t = 0; t < points; ++t) {
    for (int s = 0; s < series; ++s) {
      out << (s ? "," : "") << columns[static_cast<std::size_t>(s)][static_cast<std::size_t>(t)];
    }
    out << '\n';
  }
  const fs::path part = path.string() + ".part";
  std::ofstream(part) << out.str();
  fs::rename(part, path);
  return path.string();
}

void runTable(benchmark::State& state, const std::vector<std::string>& args) {
  const std::string table = (fs::temp_directory_path() / "orlenta-universe-table.csv").string();
  std::vector<std::string> full = args;
  full.insert(full.end(), {"--each-column", "--table", table});
  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = orlenta::cli::runBatch(full, out, err, false);
    if (status != 0) state.SkipWithError(err.str().c_str());
  }
  std::ifstream in(table);
  std::string line;
  std::int64_t rows = -1;
  while (std::getline(in, line)) ++rows;
  state.counters["series"] = static_cast<double>(rows);
}

void BM_SelectEachOf10000Monthly(benchmark::State& state) {
  const std::string file = universe(10000, 144, true);
  runTable(state, {"select", file, "--log", "--dif", "(1)(12)", "--horizon", "12"});
}
BENCHMARK(BM_SelectEachOf10000Monthly)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_MovingAverageSearchEachOf5000Daily(benchmark::State& state) {
  const std::string file = universe(5000, 2500, false);
  runTable(state, {"movavg", file, "--search"});
}
BENCHMARK(BM_MovingAverageSearchEachOf5000Daily)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
