// MACD search: each (first, second) pair's MACD line is computed once, block by block, together with
// the envelopes of up to sixteen envelope lengths side by side; each envelope's back-test resumes
// block after block, so a task holds only a few blocks of lines whatever the series length.
#include <algorithm>
#include <vector>

#include "indicators/kernels.hpp"
#include "indicators/parallel_search.hpp"
#include "indicators/search_checks.hpp"
#include "indicators/searches.hpp"

namespace orlenta {
namespace {

constexpr int envelopesPerTask = 16;
constexpr std::int64_t blockLength = 1024;
// Distance between two envelopes' blocks: padded so that the sixteen stores of one position do not
// all fall into the same cache set.
constexpr std::int64_t blockStride = blockLength + 8;

}  // namespace

SearchOutcome<MacdLengths> macdSearch(const RealVector& workSeries, const RealVector& values, std::int32_t nobs,
                                      IntRange first, IntRange second, IntRange envelope,
                                      const SearchControl<MacdLengths>& control) {
  const std::int64_t total = search::checkMacdSearch(workSeries, values, nobs, first, second, envelope);
  search::SearchProgress<MacdLengths> progress(control, total);
  if (total == 0) return progress.finish();

  const std::int32_t n = nobs;
  if (n < 2) {
    // No position to back-test: every profit is 0, the first combination is the best.
    search::BestSoFar<MacdLengths> all;
    all.offer(0.0, MacdLengths{first.from, second.from, envelope.from});
    progress.merge(all, total);
    return progress.finish();
  }

  const std::int64_t groupsPerPair = (envelope.size() + envelopesPerTask - 1) / envelopesPerTask;
  const std::int64_t tasksPerFirst = saturatedProduct(second.size(), groupsPerPair);
  const double* x = workSeries.data();
  const double* prices = values.data();

  search::runTasks(
      saturatedProduct(first.size(), tasksPerFirst), control.threads, control.cancel,
      [&](std::int64_t task) {
        const auto f = static_cast<std::int32_t>(first.from + task / tasksPerFirst);
        const std::int64_t rest = task % tasksPerFirst;
        const auto s = static_cast<std::int32_t>(second.from + rest / groupsPerPair);
        const std::int64_t e0 = envelope.from + (rest % groupsPerPair) * envelopesPerTask;
        const int count = static_cast<int>(std::min<std::int64_t>(envelopesPerTask, envelope.to - e0 + 1));

        double alpha[envelopesPerTask];
        double keep[envelopesPerTask];
        double level[envelopesPerTask];  // each envelope at the last position done; 0 at position 1
        kernels::RuleState rule[envelopesPerTask];
        for (int g = 0; g < envelopesPerTask; ++g) {
          alpha[g] = kernels::smoothingConstant(static_cast<std::int32_t>(e0 + std::min(g, count - 1)));
          keep[g] = 1.0 - alpha[g];
          level[g] = 0.0;
        }
        std::vector<double> macd(blockLength);
        std::vector<double> lines(static_cast<std::size_t>(blockStride * envelopesPerTask));
        kernels::MacdState line(f, s, x[0]);

        for (std::int64_t p = 1; p < n; p += blockLength) {  // 0-based positions p.., i.e. 2..n
          const std::int64_t m = std::min<std::int64_t>(blockLength, n - p);
          line.advance(x + p, m, macd.data());
          for (std::int64_t k = 0; k < m; ++k) {
            const double v = macd[static_cast<std::size_t>(k)];
            for (int g = 0; g < envelopesPerTask; ++g) {
              level[g] = keep[g] * level[g] + alpha[g] * v;
              lines[static_cast<std::size_t>(g * blockStride + k)] = level[g];
            }
          }
          for (int g = 0; g < count; ++g)
            kernels::runCrossover(rule[g], prices + p, macd.data(), lines.data() + g * blockStride, m);
        }

        search::BestSoFar<MacdLengths> local;
        for (int g = 0; g < count; ++g)
          local.offer(rule[g].profit, MacdLengths{f, s, static_cast<std::int32_t>(e0 + g)});
        progress.merge(local, count);
      },
      [&] { progress.report(); });
  return progress.finish();
}

}  // namespace orlenta
