// MACD search: each (first, second) pair's MACD line is computed once, block by block, together with
// the envelopes of up to sixteen envelope lengths side by side; each envelope's back-test resumes
// block after block, so a task holds only a few blocks of lines whatever the series length.
#include <algorithm>
#include <vector>

#include "indicators/kernels.hpp"
#include "indicators/parallel_search.hpp"
#include "indicators/scored_rule.hpp"
#include "indicators/search_checks.hpp"
#include "indicators/searches.hpp"
#include "indicators/trading_rules.hpp"

namespace orlenta {
namespace {

constexpr int envelopesPerTask = 16;
constexpr std::int64_t blockLength = 1024;
// Distance between two envelopes' blocks: padded so that the sixteen stores of one position do not
// all fall into the same cache set.
constexpr std::int64_t blockStride = blockLength + 8;

// The search with traders of type State: makeState() gives a fresh one, score(state) the figure of
// the trader back-tested from position 2 to the last, idle the figure of one that never trades.
template <class State, class MakeState, class Score>
SearchOutcome<MacdLengths> runSearch(const RealVector& workSeries, const RealVector& values, std::int32_t nobs,
                                     IntRange first, IntRange second, IntRange envelope,
                                     const SearchControl<MacdLengths>& control, std::int64_t total,
                                     const MakeState& makeState, const Score& score, double idle) {
  search::SearchProgress<MacdLengths> progress(control, total);
  if (total == 0) return progress.finish();

  const std::int32_t n = nobs;
  if (n < 2) {
    // No position to back-test: every profit is 0, the first combination is the best.
    search::BestSoFar<MacdLengths> all;
    all.offer(idle, MacdLengths{first.from, second.from, envelope.from});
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
        State rule[envelopesPerTask];
        for (int g = 0; g < envelopesPerTask; ++g) {
          rule[g] = makeState();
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
          local.offer(score(rule[g]), MacdLengths{f, s, static_cast<std::int32_t>(e0 + g)});
        progress.merge(local, count);
      },
      [&] { progress.report(); });
  return progress.finish();
}

}  // namespace

SearchOutcome<MacdLengths> macdSearch(const RealVector& workSeries, const RealVector& values, std::int32_t nobs,
                                      IntRange first, IntRange second, IntRange envelope,
                                      const SearchControl<MacdLengths>& control) {
  const std::int64_t total = search::checkMacdSearch(workSeries, values, nobs, first, second, envelope);
  return runSearch<kernels::RuleState>(
      workSeries, values, nobs, first, second, envelope, control, total, [] { return kernels::RuleState{}; },
      [](const kernels::RuleState& rule) { return rule.profit; }, 0.0);
}

SearchOutcome<MacdLengths> macdSearch(const RealVector& workSeries, const RealVector& values, std::int32_t nobs,
                                      IntRange first, IntRange second, IntRange envelope,
                                      const SearchObjective& objective, const SearchControl<MacdLengths>& control) {
  const std::int64_t total = search::checkMacdSearch(workSeries, values, nobs, first, second, envelope);
  checkSearchObjective(objective);
  if (objective.plainProfit()) return macdSearch(workSeries, values, nobs, first, second, envelope, control);
  const kernels::ScoringTable table(values.data(), nobs, objective.costs);
  const std::int64_t last = std::int64_t{nobs} - 1;
  const std::int64_t bars = std::int64_t{nobs} - (macdTradeStart - 1);
  return runSearch<kernels::ScoredRuleState>(
      workSeries, values, nobs, first, second, envelope, control, total,
      [&] { return kernels::ScoredRuleState(&table); },
      [&](const kernels::ScoredRuleState& rule) { return kernels::objectiveValue(rule, objective, last, bars); },
      kernels::idleObjectiveValue(objective));
}

}  // namespace orlenta
