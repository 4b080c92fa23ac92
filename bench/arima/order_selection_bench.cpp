// Order selection over the default grid (64 models): the log airline series and a 10,000-point
// monthly series; and the 144-model seasonal grid (seasonal orders up to 2) on the 468 months of
// Mauna Loa CO2; on one worker and on every hardware thread.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "arima/order_selection.hpp"
#include "bench/arima/airline_series.hpp"

namespace {

using namespace orlenta;
using namespace orlenta::arima;

// (1 - B)(1 - B^12) y = (1 - 0.4B)(1 - 0.6B^12) e, e normal with deviation 0.04; the first 13
// values are 5 + e.
RealVector monthlySeries(std::int32_t n) {
  std::mt19937_64 engine(20240916);
  std::normal_distribution<double> noise(0.0, 0.04);
  std::vector<double> y(static_cast<std::size_t>(n));
  std::vector<double> e(y.size());
  for (std::size_t t = 0; t < y.size(); ++t) {
    e[t] = noise(engine);
    y[t] = t < 13 ? 5.0 + e[t]
                  : y[t - 1] + y[t - 12] - y[t - 13] + e[t] - 0.4 * e[t - 1] - 0.6 * e[t - 12] + 0.24 * e[t - 13];
  }
  RealVector out;
  allocRealVector(out, n);
  for (std::int32_t i = 1; i <= n; ++i) out[i] = y[static_cast<std::size_t>(i - 1)];
  return out;
}

void runSelection(benchmark::State& state, const RealVector& y, bool logarithm, std::int32_t maxSeasonal = 1) {
  SelectionRequest request;
  request.dif = {{1}, {12}};
  request.logarithm = logarithm;
  request.constant = false;
  request.grid.maxSeasonalAr = maxSeasonal;
  request.grid.maxSeasonalMa = maxSeasonal;
  SelectionControl control;
  control.threads = static_cast<int>(state.range(0));
  const SeriesInput series{y, static_cast<std::int32_t>(y.size()), ""};
  std::int64_t ranked = 0;
  for (auto _ : state) {
    const SelectionResult result = selectModels(series, request, control);
    ranked = static_cast<std::int64_t>(result.ranking.size());
    benchmark::DoNotOptimize(result.ranking.data());
  }
  state.counters["ranked"] = static_cast<double>(ranked);
}

void BM_SelectAirline(benchmark::State& state) {
  static const RealVector y = bench::airlineSeries(false);
  runSelection(state, y, true);
}
BENCHMARK(BM_SelectAirline)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SelectMonthly10000(benchmark::State& state) {
  static const RealVector y = monthlySeries(10000);
  runSelection(state, y, false);
}
BENCHMARK(BM_SelectMonthly10000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The monthly CO2 series of the test data.
RealVector co2Series() { return bench::testSeries("mauna-loa-co2.csv"); }

void BM_SelectCo2Seasonal144(benchmark::State& state) {
  static const RealVector y = co2Series();
  runSelection(state, y, false, 2);
}
BENCHMARK(BM_SelectCo2Seasonal144)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
