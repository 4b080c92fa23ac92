// RSI search: the RSI lines of a group of lengths are computed once, in parallel, then every
// (length, top, block of bottoms) back-test task runs in parallel against them.
#include <algorithm>
#include <memory>
#include <vector>

#include "indicators/kernels.hpp"
#include "indicators/parallel_search.hpp"
#include "indicators/search_checks.hpp"
#include "indicators/searches.hpp"

namespace orlenta {
namespace {

constexpr std::int64_t bottomsPerTask = 32;

}  // namespace

SearchOutcome<RsiParameters> rsiSearch(const RealVector& workSeries, const RealVector& values, std::int32_t nobs,
                                       IntRange length, IntRange top, IntRange bottom,
                                       const SearchControl<RsiParameters>& control) {
  search::checkSeries(workSeries, values, nobs);
  search::checkRsiRange(length, nobs);

  const std::int64_t total = saturatedProduct(saturatedProduct(length.size(), top.size()), bottom.size());
  search::SharedBest<RsiParameters> shared;
  const auto report = [&] {
    if (control.progress) control.progress(shared.snapshot(total, false));
  };
  const auto finish = [&] {
    SearchOutcome<RsiParameters> outcome = shared.snapshot(total, false);
    outcome.cancelled = outcome.testsRun < total;
    if (control.progress) control.progress(outcome);
    return outcome;
  };
  if (total == 0) return finish();

  const std::int32_t n = nobs;
  const std::int64_t lineBytes = static_cast<std::int64_t>(n) * static_cast<std::int64_t>(sizeof(double));
  const std::int64_t linesAtOnce = std::max<std::int64_t>(1, control.memoryBudgetBytes / lineBytes);
  const std::int64_t chunksPerTop = (bottom.size() + bottomsPerTask - 1) / bottomsPerTask;
  const std::int64_t tasksPerLength = saturatedProduct(top.size(), chunksPerTop);
  const double* x = workSeries.data();
  const double* prices = values.data();

  for (std::int64_t g0 = length.from; g0 <= length.to && !search::cancelled(control.cancel); g0 += linesAtOnce) {
    const std::int64_t g1 = std::min<std::int64_t>(g0 + linesAtOnce - 1, length.to);
    std::vector<std::unique_ptr<double[]>> lines(static_cast<std::size_t>(g1 - g0 + 1));
    search::runTasks(
        g1 - g0 + 1, control.threads, control.cancel,
        [&](std::int64_t j) {
          auto line = std::make_unique_for_overwrite<double[]>(static_cast<std::size_t>(n));
          kernels::relativeStrengthIndex(x, n, static_cast<std::int32_t>(g0 + j), line.get());
          lines[static_cast<std::size_t>(j)] = std::move(line);
        },
        report);
    if (search::cancelled(control.cancel)) break;

    search::runTasks(
        saturatedProduct(g1 - g0 + 1, tasksPerLength), control.threads, control.cancel,
        [&](std::int64_t task) {
          const std::int64_t j = task / tasksPerLength;
          const std::int64_t rest = task % tasksPerLength;
          const auto len = static_cast<std::int32_t>(g0 + j);
          const auto topLevel = static_cast<std::int32_t>(top.from + rest / chunksPerTop);
          const std::int64_t b0 = bottom.from + (rest % chunksPerTop) * bottomsPerTask;
          const std::int64_t b1 = std::min<std::int64_t>(b0 + bottomsPerTask - 1, bottom.to);
          const std::int64_t start = len - 1;
          const double* osc = lines[static_cast<std::size_t>(j)].get() + start;
          search::BestSoFar<RsiParameters> local;
          for (std::int64_t b = b0; b <= b1; ++b) {
            kernels::RuleState state;
            kernels::runBand(state, prices + start, osc, static_cast<double>(topLevel), static_cast<double>(b),
                             n - start);
            local.offer(state.profit, RsiParameters{len, topLevel, static_cast<std::int32_t>(b)});
          }
          shared.merge(local, b1 - b0 + 1);
        },
        report);
  }
  return finish();
}

}  // namespace orlenta
