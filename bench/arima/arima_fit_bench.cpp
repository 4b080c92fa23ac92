// Box-Jenkins fits: the airline model (with and without back-forecasting) and a long seasonal
// ARMA series, with the heap use of one fit.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "arima/marquardt.hpp"
#include "arima/residual_filter.hpp"
#include "arima/series_preparation.hpp"
#include "bench/arima/airline_series.hpp"

namespace {

// Heap use of the whole process, so a fit's allocations can be counted.
struct HeapCounter {
  long long allocations = 0;
  long long liveBytes = 0;
  long long peakBytes = 0;
};
HeapCounter heap;

}  // namespace

void* operator new(std::size_t size) {
  // The counting allocator under every new of the benchmarks: malloc and free are its job.
  void* block = std::malloc(size + sizeof(std::max_align_t));  // NOLINT(cppcoreguidelines-no-malloc)
  if (block == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  ++heap.allocations;
  heap.liveBytes += static_cast<long long>(size);
  if (heap.liveBytes > heap.peakBytes) heap.peakBytes = heap.liveBytes;
  return static_cast<char*>(block) + sizeof(std::max_align_t);
}
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  void* block = static_cast<char*>(p) - sizeof(std::max_align_t);
  heap.liveBytes -= static_cast<long long>(*static_cast<std::size_t*>(block));
  std::free(block);  // NOLINT(cppcoreguidelines-no-malloc)
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using namespace orlenta;
using namespace orlenta::arima;

// (1 - 0.5B)(1 - 0.3B^12) y = 2 + (1 - 0.4B)(1 - 0.6B^12) e, e standard normal.
RealVector seasonalSeries(std::int32_t n) {
  std::mt19937_64 engine(20261222);
  std::normal_distribution<double> noise;
  const std::int32_t burn = 200;
  std::vector<double> y(static_cast<std::size_t>(n + burn), 0.0);
  std::vector<double> e(y.size(), 0.0);
  for (std::size_t t = 0; t < y.size(); ++t) {
    e[t] = noise(engine);
    auto at = [&](const std::vector<double>& v, std::size_t lag) { return t >= lag ? v[t - lag] : 0.0; };
    y[t] = 2.0 + 0.5 * at(y, 1) + 0.3 * at(y, 12) - 0.15 * at(y, 13) + e[t] - 0.4 * at(e, 1) - 0.6 * at(e, 12) +
           0.24 * at(e, 13);
  }
  RealVector out;
  allocRealVector(out, n);
  for (std::int32_t i = 1; i <= n; ++i) out[i] = y[static_cast<std::size_t>(burn + i - 1)];
  return out;
}

// Prepares and fits as the estimation command does, without the report.
FitStatus fitOnce(const RealVector& y, const ModelDefinition& panel, ArimaModel& model) {
  model = makeArimaModel(y, static_cast<std::int32_t>(y.size()));
  prepareArimaModel(model, panel);
  RealMatrix covariance;
  allocRealMatrix(covariance, model.paramCount, model.paramCount);
  RecordingReportSink report;
  return marquardtFit(model, covariance, false, report);
}

void BM_AirlineFit(benchmark::State& state) {
  const RealVector y = bench::airlineSeries(true);
  const ModelDefinition panel{
      .dif = {{1}, {12}}, .ma = {{1}, {12}}, .constant = false, .backcastLength = state.range(0)};
  ArimaModel model;
  for (auto _ : state) benchmark::DoNotOptimize(fitOnce(y, panel, model));
  state.counters["theta"] = model.params[1].value;
  state.counters["Theta"] = model.params[2].value;
}
BENCHMARK(BM_AirlineFit)->Arg(0)->Arg(13)->Unit(benchmark::kMicrosecond);

// One filter run of the airline model: the inner loop of the fit.
void BM_AirlineFilterRun(benchmark::State& state) {
  const RealVector y = bench::airlineSeries(true);
  ArimaModel model = makeArimaModel(y, 144);
  prepareArimaModel(model,
                    {.dif = {{1}, {12}}, .ma = {{1}, {12}}, .constant = false, .backcastLength = state.range(0)});
  for (auto _ : state) {
    filterResiduals(model, model.residuals);
    benchmark::DoNotOptimize(model.rss);
  }
}
BENCHMARK(BM_AirlineFilterRun)->Arg(0)->Arg(13)->Unit(benchmark::kMicrosecond);

// 10,000 points, AR (1)(12), MA (1)(12) and a constant. Counters: the iterations the fit makes
// (from one logged fit before timing), and the heap blocks allocated inside marquardtFit and
// their peak size in the timed, silent fits: the same with and without back-forecasting, whatever
// the iteration count.
void BM_SeasonalFit10k(benchmark::State& state) {
  const RealVector y = seasonalSeries(10000);
  const ModelDefinition panel{.ar = {{1}, {12}}, .ma = {{1}, {12}}, .constant = true, .backcastLength = state.range(0)};
  ArimaModel model = makeArimaModel(y, 10000);
  prepareArimaModel(model, panel);
  RealMatrix covariance;
  allocRealMatrix(covariance, model.paramCount, model.paramCount);
  RecordingReportSink log;
  marquardtFit(model, covariance, true, log);
  std::size_t iterations = 0;
  for (const auto& line : log.lines) iterations += line.text.front() != '\n' ? 1 : 0;

  long long fitAllocations = 0;
  long long fitPeak = 0;
  FitStatus status = FitStatus::ok;
  for (auto _ : state) {
    model = makeArimaModel(y, 10000);
    prepareArimaModel(model, panel);
    RecordingReportSink report;
    report.lines.reserve(8);
    const long long allocationsBefore = heap.allocations;
    const long long liveBefore = heap.liveBytes;
    heap.peakBytes = heap.liveBytes;
    status = marquardtFit(model, covariance, false, report);
    fitAllocations = heap.allocations - allocationsBefore;
    fitPeak = heap.peakBytes - liveBefore;
  }
  state.counters["status"] = static_cast<double>(status);
  state.counters["iterations"] = static_cast<double>(iterations);
  state.counters["fit_allocs"] = static_cast<double>(fitAllocations);
  state.counters["fit_peak_bytes"] = static_cast<double>(fitPeak);
  state.counters["phi"] = model.params[1].value;
  state.counters["Phi"] = model.params[2].value;
  state.counters["theta"] = model.params[3].value;
  state.counters["Theta"] = model.params[4].value;
}
BENCHMARK(BM_SeasonalFit10k)->Arg(0)->Arg(26)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
