// The three searches on their dialogs' default grids: fast (all cores) against the plain loops.
// Args: points, 0 = fast / 1 = reference. Counters: tests run (the grid size) and tests per second.
#include <benchmark/benchmark.h>

#include <thread>

#include "bench/indicators/bench_series.hpp"
#include "indicators/testing/reference_searches.hpp"
#include "indicators/searches.hpp"

namespace orlenta {
namespace {

// Times three parameter searches (moving average, RSI, MACD) on a market series of n points, each
// as a fast and a reference version, and then their overloads that take an objective with trading
// costs. The plain benchmarks hand two lambdas to searchBenchmark, which picks one by range(1);
// the objective ones run their own loop. Each keeps the outcome of its last iteration and passes
// it to count after the loop. The registrations at the end fix the sizes, modes and iteration
// counts.
template <class Outcome>
void count(benchmark::State& state, const Outcome& outcome) {
  state.counters["tests"] = static_cast<double>(outcome.testsRun);
  // The library multiplies this value by the iterations and divides by the elapsed time: 500 tests
  // an iteration, 3 iterations in 1.5 s, report 1000 tests/s.
  state.counters["tests/s"] =
      benchmark::Counter(static_cast<double>(outcome.testsRun), benchmark::Counter::kIsIterationInvariantRate);
  // This is the machine's figure (0 where the platform can't tell), not the threads a search used:
  // a one-thread run shows it too.
  state.counters["cores"] = std::thread::hardware_concurrency();
  state.counters["best"] = outcome.bestProfit;
}

// Runs fast(market, n) or reference(market, n) on the walk of range(0) points, as range(1) says.
template <class Fast, class Reference>
void searchBenchmark(benchmark::State& state, Fast fast, Reference reference) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  // Fetched before the loop, so the time to make the series isn't measured.
  const auto& m = bench::market(n);
  // The type comes from what fast returns, so reference must give a result that fits it. It is
  // declared outside the loop because count reads it afterwards.
  decltype(fast(m, n)) outcome;
  for (auto _ : state) {
    outcome = state.range(1) == 0 ? fast(m, n) : reference(m, n);
    // Keeps the compiler from dropping a search whose result is otherwise read only after the last
    // iteration.
    benchmark::DoNotOptimize(outcome);
  }
  count(state, outcome);
}

void BM_MovingAverageSearch(benchmark::State& state) {
  searchBenchmark(
      state,
      [](const auto& m, std::int32_t n) {
        // Both lambdas need the same bounds, or the two modes would time different grids and their
        // best counters could not be compared.
        return movingAverageSearch(m.workSeries, m.values, n, {5, 25}, {10, 35});
      },
      [](const auto& m, std::int32_t n) {
        return referenceMovingAverageSearch(m.workSeries, m.values, n, {5, 25}, {10, 35});
      });
}

void BM_RsiSearch(benchmark::State& state) {
  searchBenchmark(
      state,
      [](const auto& m, std::int32_t n) {
        return rsiSearch(m.workSeries, m.values, n, {7, 18}, {60, 90}, {10, 40});
      },
      [](const auto& m, std::int32_t n) {
        return referenceRsiSearch(m.workSeries, m.values, n, {7, 18}, {60, 90}, {10, 40});
      });
}

void BM_MacdSearch(benchmark::State& state) {
  searchBenchmark(
      state,
      [](const auto& m, std::int32_t n) {
        return macdSearch(m.workSeries, m.values, n, {5, 20}, {10, 30}, {7, 20});
      },
      [](const auto& m, std::int32_t n) {
        return referenceMacdSearch(m.workSeries, m.values, n, {5, 20}, {10, 30}, {7, 20});
      });
}

// The default moving-average grid with costs (0.5 points commission and 0.25 slippage a side) and an
// objective, against the plain search on the same threads. Args: points; 0 the plain profit search, 1
// net, 2 Sharpe, 3 profit factor; the minimum of trades; threads (0 all cores).
void BM_MovingAverageObjectiveSearch(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const auto& m = bench::market(n);
  // Indexed by range(1), so the order here is the meaning of that argument and a registration must
  // stay within 0 to 3.
  constexpr ObjectiveKind kinds[] = {ObjectiveKind::profit, ObjectiveKind::net, ObjectiveKind::sharpe,
                                     ObjectiveKind::factor};
  // Mode 0 takes default-built costs, the others pay 0.5 and 0.25. Args 1000000, 3, 10, 0 thus
  // rank by profit factor with costs and a minimum of 10 trades.
  const SearchObjective objective{kinds[state.range(1)], state.range(2),
                                  state.range(1) == 0 ? TradingCosts{} : TradingCosts{0.5, false, 0.25}};
  SearchControl<MovingAverageLengths> control;
  control.threads = static_cast<int>(state.range(3));
  SearchOutcome<MovingAverageLengths> outcome;
  for (auto _ : state) {
    outcome = movingAverageSearch(m.workSeries, m.values, n, {5, 25}, {10, 35}, objective, control);
    benchmark::DoNotOptimize(outcome);
  }
  count(state, outcome);
}

void BM_RsiObjectiveSearch(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const auto& m = bench::market(n);
  // Fixed to Sharpe with a trade minimum of 0 and the same costs as the moving-average objective
  // runs.
  const SearchObjective objective{ObjectiveKind::sharpe, 0, {0.5, false, 0.25}};
  SearchOutcome<RsiParameters> outcome;
  for (auto _ : state) {
    outcome = rsiSearch(m.workSeries, m.values, n, {7, 18}, {60, 90}, {10, 40}, objective);
    benchmark::DoNotOptimize(outcome);
  }
  count(state, outcome);
}

void BM_MacdObjectiveSearch(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const auto& m = bench::market(n);
  const SearchObjective objective{ObjectiveKind::sharpe, 0, {0.5, false, 0.25}};
  SearchOutcome<MacdLengths> outcome;
  for (auto _ : state) {
    outcome = macdSearch(m.workSeries, m.values, n, {5, 20}, {10, 30}, {7, 20}, objective);
    benchmark::DoNotOptimize(outcome);
  }
  count(state, outcome);
}

// The plain loops at a million points take tens of seconds: one iteration each.
void grids(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); }

// With no Iterations call, the library picks the count itself at this small size.
BENCHMARK(BM_MovingAverageSearch)->Apply(grids)->Args({10000, 0})->Args({10000, 1});
BENCHMARK(BM_MovingAverageSearch)->Apply(grids)->Args({1000000, 0})->Iterations(3);
BENCHMARK(BM_MovingAverageSearch)->Apply(grids)->Args({1000000, 1})->Iterations(1);
BENCHMARK(BM_RsiSearch)->Apply(grids)->Args({10000, 0})->Args({10000, 1});
BENCHMARK(BM_RsiSearch)->Apply(grids)->Args({1000000, 0})->Iterations(3);
BENCHMARK(BM_RsiSearch)->Apply(grids)->Args({1000000, 1})->Iterations(1);
BENCHMARK(BM_MacdSearch)->Apply(grids)->Args({10000, 0})->Args({10000, 1});
BENCHMARK(BM_MacdSearch)->Apply(grids)->Args({1000000, 0})->Iterations(3);
BENCHMARK(BM_MacdSearch)->Apply(grids)->Args({1000000, 1})->Iterations(1);
// ArgsProduct crosses its lists into 1 x 2 x 1 x 2 = 4 cases: profit and Sharpe, each on all cores
// and on one thread. The two Args lines add net, and profit factor with at least 10 trades, making
// six, and Iterations(3) holds for all of them.
BENCHMARK(BM_MovingAverageObjectiveSearch)
    ->Apply(grids)
    ->ArgsProduct({{1000000}, {0, 2}, {0}, {0, 1}})
    ->Args({1000000, 1, 0, 0})
    ->Args({1000000, 3, 10, 0})
    ->Iterations(3);
BENCHMARK(BM_RsiObjectiveSearch)->Apply(grids)->Args({1000000, 1, 0})->Iterations(3);
BENCHMARK(BM_MacdObjectiveSearch)->Apply(grids)->Args({1000000, 1, 0})->Iterations(3);

}  // namespace
}  // namespace orlenta
