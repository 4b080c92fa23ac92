// The indicator routines on a million points, and single back-tests of 5,000 points per second on
// one thread and on every core at once.
#include <benchmark/benchmark.h>

#include <thread>

#include "bench/indicators/bench_series.hpp"
#include "indicators/averages.hpp"
#include "indicators/trading_rules.hpp"

namespace orlenta {
namespace {

constexpr std::int32_t million = 1000000;

template <class Routine>
void runRoutine(benchmark::State& state, Routine routine) {
  const auto& m = bench::market(million);
  RealVector out;
  allocRealVector(out, million);
  for (auto _ : state) {
    routine(m.workSeries, out);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * million);
}

void BM_SimpleMovingAverage(benchmark::State& state) {
  const auto length = static_cast<std::int32_t>(state.range(0));
  runRoutine(state, [&](const RealVector& x, RealVector& y) { simpleMovingAverage(x, million, length, y); });
}
void BM_ExponentialAverage(benchmark::State& state) {
  runRoutine(state, [](const RealVector& x, RealVector& y) { exponentialAverage(x, million, 10, y); });
}
void BM_MacdDifference(benchmark::State& state) {
  runRoutine(state, [](const RealVector& x, RealVector& y) { macdDifference(x, million, 10, 26, y); });
}
void BM_RelativeStrengthIndex(benchmark::State& state) {
  runRoutine(state, [](const RealVector& x, RealVector& y) { relativeStrengthIndex(x, million, 9, y); });
}
BENCHMARK(BM_SimpleMovingAverage)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExponentialAverage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MacdDifference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelativeStrengthIndex)->Unit(benchmark::kMillisecond);

constexpr std::int32_t backTestPoints = 5000;

struct BackTestLines {
  RealVector maFirst, maSecond, rsi;
  BackTestLines() {
    const auto& m = bench::market(backTestPoints);
    allocRealVector(maFirst, backTestPoints);
    allocRealVector(maSecond, backTestPoints);
    allocRealVector(rsi, backTestPoints);
    simpleMovingAverage(m.workSeries, backTestPoints, 10, maFirst);
    simpleMovingAverage(m.workSeries, backTestPoints, 30, maSecond);
    relativeStrengthIndex(m.workSeries, backTestPoints, 9, rsi);
  }
};

const BackTestLines& backTestLines() {
  static const BackTestLines lines;
  return lines;
}

// items/s is back-tests per second, summed over the threads.
void BM_CrossoverBackTest(benchmark::State& state) {
  const auto& lines = backTestLines();
  const auto& prices = bench::market(backTestPoints).values;
  for (auto _ : state)
    benchmark::DoNotOptimize(crossoverProfit(prices, 30, backTestPoints, lines.maFirst, lines.maSecond));
  state.SetItemsProcessed(state.iterations());
}
void BM_BandBackTest(benchmark::State& state) {
  const auto& lines = backTestLines();
  const auto& prices = bench::market(backTestPoints).values;
  for (auto _ : state) benchmark::DoNotOptimize(bandProfit(prices, lines.rsi, 9, backTestPoints, 70, 30));
  state.SetItemsProcessed(state.iterations());
}

void acrossCores(benchmark::internal::Benchmark* b) {
  backTestLines();
  b->Threads(1)->Threads(static_cast<int>(std::thread::hardware_concurrency()))->UseRealTime();
}
BENCHMARK(BM_CrossoverBackTest)->Apply(acrossCores);
BENCHMARK(BM_BandBackTest)->Apply(acrossCores);

}  // namespace
}  // namespace orlenta

BENCHMARK_MAIN();
