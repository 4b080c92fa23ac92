// Gauss-Jordan inversion of a dense, well-conditioned matrix.
#include <benchmark/benchmark.h>

#include "numeric/linear_algebra.hpp"

namespace {

void BM_InvertMatrix(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  orlenta::RealMatrix a, inv;
  orlenta::allocRealMatrix(a, n, n);
  orlenta::allocRealMatrix(inv, n, n);
  for (std::int32_t i = 1; i <= n; ++i)
    for (std::int32_t j = 1; j <= n; ++j) a(i, j) = (i == j ? n : 0) + 1.0 / (i + j);
  for (auto _ : state) benchmark::DoNotOptimize(orlenta::invertMatrix(a, 1, n, inv));
}
BENCHMARK(BM_InvertMatrix)->Arg(4)->Arg(16)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
