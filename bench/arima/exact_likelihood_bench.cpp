// Exact maximum likelihood: the log airline fit (from the conditional fit and from zero), one
// likelihood evaluation of the airline model on 10,000 points, and the default selection grid
// on the log airline series ranked by the exact AIC. R's arima "ML" on the log airline model
// takes 27-29 ms per fit on the machine these figures were taken on
// (tests/arima/reference/exact_likelihood.R prints it).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "arima/likelihood_report.hpp"
#include "arima/model_definition.hpp"
#include "arima/order_selection.hpp"
#include "arima/series_preparation.hpp"
#include "bench/arima/airline_series.hpp"

namespace {

using namespace orlenta;
using namespace orlenta::arima;

ModelDefinition airlineModel() {
  return ModelDefinition{.dif = {{1}, {12}}, .ma = {{1}, {12}}, .constant = false, .logarithm = true};
}

void fitAirline(benchmark::State& state, FitMethod method) {
  static const RealVector y = bench::airlineSeries(false);
  SilentReportSink report;
  for (auto _ : state) {
    ArimaModel model = makeArimaModel(y, static_cast<std::int32_t>(y.size()));
    prepareArimaModel(model, airlineModel());
    const FitSummary fit = fitByExactLikelihood(model, method, false, report);
    benchmark::DoNotOptimize(fit.logLikelihood);
  }
}

void BM_LogAirlineExactFitFromConditional(benchmark::State& state) { fitAirline(state, FitMethod::cssMl); }
BENCHMARK(BM_LogAirlineExactFitFromConditional)->Unit(benchmark::kMicrosecond);

void BM_LogAirlineExactFitFromZero(benchmark::State& state) { fitAirline(state, FitMethod::ml); }
BENCHMARK(BM_LogAirlineExactFitFromZero)->Unit(benchmark::kMicrosecond);

// (1 - 0.4B)(1 - 0.6B^12) e: the differenced series of the airline model, 10,000 points.
std::vector<double> differencedAirline(std::size_t n) {
  std::mt19937_64 engine(20270101);
  std::normal_distribution<double> noise(0.0, 0.04);
  std::vector<double> e(n + 13);
  for (double& v : e) v = noise(engine);
  std::vector<double> w(n);
  for (std::size_t t = 0; t < n; ++t) {
    const std::size_t i = t + 13;
    w[t] = e[i] - 0.4 * e[i - 1] - 0.6 * e[i - 12] + 0.24 * e[i - 13];
  }
  return w;
}

void BM_AirlineLikelihood10000(benchmark::State& state) {
  const std::vector<double> w = differencedAirline(10000);
  ArmaCoefficients arma;
  arma.theta.assign(13, 0.0);
  arma.theta[0] = -0.4;
  arma.theta[11] = -0.6;
  arma.theta[12] = 0.24;
  ExactLikelihood likelihood;
  for (auto _ : state) {
    const LikelihoodValue value = likelihood.evaluate(w, arma);
    benchmark::DoNotOptimize(value.logLikelihood);
  }
}
BENCHMARK(BM_AirlineLikelihood10000)->Unit(benchmark::kMicrosecond);

void BM_SelectAirlineExact(benchmark::State& state) {
  static const RealVector y = bench::airlineSeries(false);
  SelectionRequest request;
  request.dif = {{1}, {12}};
  request.logarithm = true;
  request.constant = false;
  request.method = FitMethod::ml;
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
BENCHMARK(BM_SelectAirlineExact)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
