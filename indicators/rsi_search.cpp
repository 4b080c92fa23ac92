// RSI search. The tests are run together, block of positions after block: for each block the RSI
// lines of the lengths in hand are continued (one stream per length, in parallel), then every
// (length, top, bottoms) simulation advances over the block (in parallel) while the lines are in
// cache. Lengths, and for very wide level ranges the levels too, are taken in groups small enough for
// the memory budget, each back-tested to the end before the next; the lengths in as many groups as
// cost little more time than one (a cancelled search keeps the groups it finished).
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

constexpr std::int64_t blockLength = 8192;
constexpr std::int64_t bottomsPerTask = 32;
constexpr std::int64_t mostSimulations = std::int64_t{1} << 20;  // per pass: 24 MB of plain simulation states
// Rough costs on one core: an RSI step, a band-rule step.
constexpr double rsiNs = 12.0;
constexpr double bandNs = 1.0;

// Estimated time of the lengths in groups of lengthStep on workers, each length with chunksPerLength tasks
// of simulationsPerTask simulations.
double lengthGroupsNs(std::int64_t lengths, std::int64_t lengthStep, std::int64_t chunksPerLength,
                      std::int64_t simulationsPerTask, std::int64_t n, int workers) {
  const std::int64_t blocks = search::ceilDiv(n, blockLength);
  const auto groupNs = [&](std::int64_t count) {
    const std::int64_t lineRounds = search::ceilDiv(count, workers);
    const std::int64_t simulationRounds = search::ceilDiv(count * chunksPerLength, workers);
    return static_cast<double>(n) * (static_cast<double>(lineRounds) * rsiNs +
                                     static_cast<double>(simulationRounds * simulationsPerTask) * bandNs) +
           static_cast<double>(2 * blocks) * search::batchSyncNs;
  };
  const std::int64_t fullGroups = lengths / lengthStep;  // groups of lengthStep lengths, then the rest
  const std::int64_t rest = lengths % lengthStep;
  return static_cast<double>(fullGroups) * groupNs(lengthStep) + (rest > 0 ? groupNs(rest) : 0.0);
}

// The search with traders of type State: makeState() gives a fresh one, score(state, start) the
// figure of the trader back-tested from 0-based position start to the last.
template <class State, class MakeState, class Score>
SearchOutcome<RsiParameters> runSearch(const RealVector& workSeries, const RealVector& values, std::int32_t nobs,
                                       IntRange length, IntRange top, IntRange bottom,
                                       const SearchControl<RsiParameters>& control, std::int64_t total,
                                       const MakeState& makeState, const Score& score) {
  search::SearchProgress<RsiParameters> progress(control, total);
  if (total == 0) return progress.finish();

  const std::int32_t n = nobs;
  const double* x = workSeries.data();
  const double* prices = values.data();
  const std::int64_t lineBytes = blockLength * static_cast<std::int64_t>(sizeof(double));
  // Group sizes: bottoms, then tops, then lengths, each as large as the limits allow.
  // A simulation's state and its share of the bookkeeping: 64 bytes for the plain trader.
  constexpr auto simulationBytes = static_cast<std::int64_t>(sizeof(State)) + 40;
  const std::int64_t maxSimulations =
      std::clamp<std::int64_t>(control.memoryBudgetBytes / simulationBytes, 1, mostSimulations);
  const std::int64_t bottomStep = std::min(bottom.size(), maxSimulations);
  const std::int64_t topStep = std::clamp<std::int64_t>(maxSimulations / bottomStep, 1, top.size());
  const std::int64_t mostLengths = std::clamp<std::int64_t>(
      std::min(maxSimulations / (bottomStep * topStep), control.memoryBudgetBytes / lineBytes), 1, length.size());
  const int workers = search::workerCount(control.threads, total);
  const std::int64_t chunksPerLength = topStep * search::ceilDiv(bottomStep, bottomsPerTask);
  const auto stepFor = [&](std::int64_t passes) {
    return std::min(mostLengths, search::ceilDiv(length.size(), passes));
  };
  const std::int64_t lengthStep =
      stepFor(search::passCount(std::min(search::mostPasses, length.size()), [&](std::int64_t passes) {
        return lengthGroupsNs(length.size(), stepFor(passes), chunksPerLength, std::min(bottomStep, bottomsPerTask), n,
                              workers);
      }));
  search::TaskPool pool(workers, control.cancel, [&] { progress.report(); });

  for (std::int64_t g0 = length.from; g0 <= length.to; g0 += lengthStep) {
    for (std::int64_t t0 = top.from; t0 <= top.to; t0 += topStep) {
      for (std::int64_t b0 = bottom.from; b0 <= bottom.to; b0 += bottomStep) {
        if (search::cancelled(control.cancel)) return progress.finish();
        const IntRange lengths = search::part(g0, lengthStep, length.to);
        const IntRange tops = search::part(t0, topStep, top.to);
        const IntRange bottoms = search::part(b0, bottomStep, bottom.to);
        const std::int64_t lineCount = lengths.size();
        const std::int64_t chunksPerTop = (bottoms.size() + bottomsPerTask - 1) / bottomsPerTask;
        const std::int64_t tasksPerLength = tops.size() * chunksPerTop;
        const std::int64_t simulations = lineCount * tops.size() * bottoms.size();

        std::vector<kernels::RsiStream> streams;
        for (std::int64_t l = lengths.from; l <= lengths.to; ++l) streams.emplace_back(x, static_cast<std::int32_t>(l));
        std::vector<double> lines(static_cast<std::size_t>(lineCount * blockLength));
        // Simulation (length j, top t, bottom b) at ((j · tops) + t) · bottoms + b: loop order.
        std::vector<State> rules(static_cast<std::size_t>(simulations), makeState());

        for (std::int64_t p0 = 0; p0 < n && !search::cancelled(control.cancel); p0 += blockLength) {
          const std::int64_t p1 = std::min<std::int64_t>(p0 + blockLength, n);
          pool.run(lineCount, [&](std::int64_t j) {
            streams[static_cast<std::size_t>(j)].produce(p1 - p0, lines.data() + j * blockLength);
          });
          pool.run(lineCount * tasksPerLength, [&](std::int64_t task) {
            const std::int64_t j = task / tasksPerLength;
            const std::int64_t t = (task % tasksPerLength) / chunksPerTop;
            const std::int64_t bFirst = (task % chunksPerTop) * bottomsPerTask;
            const std::int64_t bEnd = std::min(bFirst + bottomsPerTask, bottoms.size());
            // first back-tested position, 0-based
            const std::int64_t start = rsiTradeStart(static_cast<std::int32_t>(lengths.from + j)) - 1;
            const std::int64_t from = std::max(p0, start);
            if (from >= p1) return;
            const double* osc = lines.data() + j * blockLength + (from - p0);
            const auto topLevel = static_cast<double>(tops.from + t);
            State* rule = rules.data() + (j * tops.size() + t) * bottoms.size();
            for (std::int64_t b = bFirst; b < bEnd; ++b)
              kernels::runBand(rule[b], prices + from, osc, topLevel, static_cast<double>(bottoms.from + b), p1 - from);
          });
          progress.setPartial(simulations * p1 / n);
        }
        if (search::cancelled(control.cancel)) return progress.finish();

        search::BestSoFar<RsiParameters> passBest;
        std::size_t q = 0;
        for (std::int64_t l = lengths.from; l <= lengths.to; ++l)
          for (std::int64_t t = tops.from; t <= tops.to; ++t)
            for (std::int64_t b = bottoms.from; b <= bottoms.to; ++b)
              search::offerFinished(
                  passBest, control, score(rules[q++], rsiTradeStart(static_cast<std::int32_t>(l)) - 1),
                  {static_cast<std::int32_t>(l), static_cast<std::int32_t>(t), static_cast<std::int32_t>(b)});
        progress.setPartial(0);
        progress.merge(passBest, simulations);
      }
    }
  }
  return progress.finish();
}

}  // namespace

SearchOutcome<RsiParameters> rsiSearch(const RealVector& workSeries, const RealVector& values, std::int32_t nobs,
                                       IntRange length, IntRange top, IntRange bottom,
                                       const SearchControl<RsiParameters>& control) {
  const std::int64_t total = search::checkRsiSearch(workSeries, values, nobs, length, top, bottom);
  return runSearch<kernels::RuleState>(
      workSeries, values, nobs, length, top, bottom, control, total, [] { return kernels::RuleState{}; },
      [](const kernels::RuleState& rule, std::int64_t) { return rule.profit; });
}

SearchOutcome<RsiParameters> rsiSearch(const RealVector& workSeries, const RealVector& values, std::int32_t nobs,
                                       IntRange length, IntRange top, IntRange bottom, const SearchObjective& objective,
                                       const SearchControl<RsiParameters>& control) {
  const std::int64_t total = search::checkRsiSearch(workSeries, values, nobs, length, top, bottom);
  checkSearchObjective(objective);
  if (objective.plainProfit()) return rsiSearch(workSeries, values, nobs, length, top, bottom, control);
  const kernels::ScoringTable table(values.data(), nobs, objective.costs);
  const std::int64_t last = std::int64_t{nobs} - 1;
  return runSearch<kernels::ScoredRuleState>(
      workSeries, values, nobs, length, top, bottom, control, total, [&] { return kernels::ScoredRuleState(&table); },
      [&](const kernels::ScoredRuleState& rule, std::int64_t start) {
        return kernels::objectiveValue(rule, objective, last, last - start + 1);
      });
}

}  // namespace orlenta
