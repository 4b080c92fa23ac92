// The back-test report of one run and the walk-forward of the moving-average grid, on a million points.
#include <benchmark/benchmark.h>

#include <thread>

#include "bench/indicators/bench_series.hpp"
#include "indicators/averages.hpp"
#include "indicators/backtest_report.hpp"
#include "indicators/walk_forward.hpp"

namespace orlenta {
namespace {

constexpr std::int32_t million = 1000000;

// The report of the default moving-average run (10 and 30) from its lines, as after "GRAPH".
void BM_CrossoverReport(benchmark::State& state) {
  const auto& m = bench::market(million);
  RealVector a;
  RealVector b;
  allocRealVector(a, million);
  allocRealVector(b, million);
  simpleMovingAverage(m.workSeries, million, 10, a);
  simpleMovingAverage(m.workSeries, million, 30, b);
  std::int64_t trades = 0;
  for (auto _ : state) {
    const BacktestReport report = crossoverReport(m.values, 30, million, a, b);
    trades = report.tradeCount();
    benchmark::DoNotOptimize(report.equity.data());
  }
  state.counters["trades"] = static_cast<double>(trades);
  state.SetItemsProcessed(state.iterations() * million);
}

// The same run with its two averages computed.
void BM_MovingAverageReport(benchmark::State& state) {
  const auto& m = bench::market(million);
  for (auto _ : state) {
    const BacktestReport report = movingAverageReport(m.workSeries, m.values, million, {10, 30});
    benchmark::DoNotOptimize(report.equity.data());
  }
  state.SetItemsProcessed(state.iterations() * million);
}

void BM_RsiReport(benchmark::State& state) {
  const auto& m = bench::market(million);
  for (auto _ : state) {
    const BacktestReport report = rsiReport(m.workSeries, m.values, million, {9, 70, 30});
    benchmark::DoNotOptimize(report.equity.data());
  }
  state.SetItemsProcessed(state.iterations() * million);
}

// Five windows (rolling, then anchored), 80 % in-sample, over the dialog's default grid 5..25 x 10..35.
void BM_MovingAverageWalkForward(benchmark::State& state) {
  const auto& m = bench::market(million);
  const WalkForwardOptions options{5, state.range(0) != 0, 80.0};
  WalkForwardOutcome<MovingAverageLengths> outcome;
  for (auto _ : state) {
    outcome = movingAverageWalkForward(m.workSeries, m.values, 1, million, {5, 25}, {10, 35}, options);
    benchmark::DoNotOptimize(outcome.equity.data());
  }
  state.counters["tests"] = static_cast<double>(outcome.testsRun);
  state.counters["cores"] = std::thread::hardware_concurrency();
  state.counters["ratio"] = outcome.profitPerPositionRatio.value_or(0.0);
}

BENCHMARK(BM_CrossoverReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovingAverageReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RsiReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovingAverageWalkForward)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace orlenta
