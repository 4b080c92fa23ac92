// Moving-average search. The pairs are back-tested together, block of positions after block: for each
// block the distinct average lines needed are computed once (in parallel, into block-sized buffers),
// then every pair's simulation advances over the block (in parallel) while the lines are in cache.
// Pairs with a length above nobs all give 0 without any computation. When the distinct lengths are
// too many for the memory budget the grid is split into tiles of rows and columns.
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

using Lengths = MovingAverageLengths;

// The first pair in loop order with a length above n (its profit is 0), if any.
std::optional<Lengths> firstPairBeyond(IntRange first, IntRange second, std::int32_t n) {
  if (first.from > n) return Lengths{first.from, second.from};
  if (second.to > n) return Lengths{first.from, std::max(second.from, n + 1)};
  if (first.to > n) return Lengths{n + 1, second.from};
  return std::nullopt;
}

constexpr std::int64_t blockLength = 16384;
constexpr std::int64_t pairsPerTask = 8;

// The search with traders of type State: makeState() gives a fresh one, score(state, start) the
// figure of the trader back-tested from 0-based position start to the last, idle the figure of a
// pair that never trades (NaN: it does not compete).
template <class State, class MakeState, class Score>
SearchOutcome<MovingAverageLengths> runSearch(const RealVector& workSeries, const RealVector& values, std::int32_t nobs,
                                              IntRange first, IntRange second,
                                              const SearchControl<MovingAverageLengths>& control, std::int64_t total,
                                              const MakeState& makeState, const Score& score, double idle) {
  search::SearchProgress<Lengths> progress(control, total);
  if (total == 0) return progress.finish();

  const std::int32_t n = nobs;
  const IntRange rows{first.from, std::min(first.to, n)};
  const IntRange cols{second.from, std::min(second.to, n)};
  const std::int64_t computed = saturatedProduct(rows.size(), cols.size());
  {
    search::BestSoFar<Lengths> beyond;
    if (const auto pair = firstPairBeyond(first, second, n)) beyond.offer(idle, *pair);
    progress.merge(beyond, total - computed);
  }
  if (computed == 0) return progress.finish();

  const std::int64_t lineBytes = blockLength * static_cast<std::int64_t>(sizeof(double));
  const std::int64_t maxLines = std::max<std::int64_t>(2, control.memoryBudgetBytes / lineBytes);
  const std::int64_t overlap = std::max<std::int64_t>(
      0, static_cast<std::int64_t>(std::min(rows.to, cols.to)) - std::max(rows.from, cols.from) + 1);
  const bool oneTile = rows.size() + cols.size() - overlap <= maxLines;
  const std::int64_t rowStep = oneTile ? rows.size() : maxLines / 2;
  const std::int64_t colStep = oneTile ? cols.size() : maxLines - maxLines / 2;

  const double* x = workSeries.data();
  const double* prices = values.data();
  search::TaskPool pool(search::workerCount(control.threads, computed), control.cancel, [&] { progress.report(); });

  for (std::int64_t r0 = rows.from; r0 <= rows.to && !search::cancelled(control.cancel); r0 += rowStep) {
    for (std::int64_t c0 = cols.from; c0 <= cols.to && !search::cancelled(control.cancel); c0 += colStep) {
      const IntRange tileRows = search::part(r0, rowStep, rows.to);
      const IntRange tileCols = search::part(c0, colStep, cols.to);

      std::vector<std::int32_t> lengths;
      for (std::int64_t l = tileRows.from; l <= tileRows.to; ++l) lengths.push_back(static_cast<std::int32_t>(l));
      for (std::int64_t l = tileCols.from; l <= tileCols.to; ++l) lengths.push_back(static_cast<std::int32_t>(l));
      std::sort(lengths.begin(), lengths.end());
      lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
      const auto lineIndex = [&](std::int64_t length) {
        return static_cast<std::size_t>(std::lower_bound(lengths.begin(), lengths.end(), length) - lengths.begin());
      };

      // Pair p of the tile, in loop order: its line indexes, first position (0-based) and simulation.
      struct Pair {
        std::size_t lineA;
        std::size_t lineB;
        std::int64_t start;
        State rule;
      };
      std::vector<Pair> pairs;
      pairs.reserve(static_cast<std::size_t>(tileRows.size() * tileCols.size()));
      for (std::int64_t l1 = tileRows.from; l1 <= tileRows.to; ++l1)
        for (std::int64_t l2 = tileCols.from; l2 <= tileCols.to; ++l2)
          pairs.push_back({lineIndex(l1), lineIndex(l2),
                           movingAverageTradeStart(static_cast<std::int32_t>(l1), static_cast<std::int32_t>(l2)) - 1,
                           makeState()});
      const auto pairCount = static_cast<std::int64_t>(pairs.size());

      std::vector<double> lines(lengths.size() * static_cast<std::size_t>(blockLength));
      for (std::int64_t p0 = 0; p0 < n && !search::cancelled(control.cancel); p0 += blockLength) {
        const std::int64_t p1 = std::min<std::int64_t>(p0 + blockLength, n);
        const auto lineAt = [&](std::size_t j) { return lines.data() + j * static_cast<std::size_t>(blockLength); };
        pool.run(static_cast<std::int64_t>(lengths.size()), [&](std::int64_t j) {
          const auto length = lengths[static_cast<std::size_t>(j)];
          // Positions before length - 1 are never back-tested: they are not needed.
          const std::int64_t from = std::max<std::int64_t>(p0, length - 1);
          if (from < p1)
            kernels::simpleMovingAverage(x, length, from, p1, lineAt(static_cast<std::size_t>(j)) + (from - p0));
        });
        pool.run((pairCount + pairsPerTask - 1) / pairsPerTask, [&](std::int64_t task) {
          const std::int64_t end = std::min(pairCount, (task + 1) * pairsPerTask);
          for (std::int64_t q = task * pairsPerTask; q < end; ++q) {
            Pair& pair = pairs[static_cast<std::size_t>(q)];
            const std::int64_t from = std::max(p0, pair.start);
            if (from >= p1) continue;
            kernels::runCrossover(pair.rule, prices + from, lineAt(pair.lineA) + (from - p0),
                                  lineAt(pair.lineB) + (from - p0), p1 - from);
          }
        });
        progress.setPartial(pairCount * p1 / n);
      }
      if (search::cancelled(control.cancel)) break;

      search::BestSoFar<Lengths> tileBest;
      std::size_t q = 0;
      for (std::int64_t l1 = tileRows.from; l1 <= tileRows.to; ++l1)
        for (std::int64_t l2 = tileCols.from; l2 <= tileCols.to; ++l2, ++q)
          tileBest.offer(score(pairs[q].rule, pairs[q].start),
                         {static_cast<std::int32_t>(l1), static_cast<std::int32_t>(l2)});
      progress.setPartial(0);
      progress.merge(tileBest, pairCount);
    }
  }
  return progress.finish();
}

}  // namespace

SearchOutcome<MovingAverageLengths> movingAverageSearch(const RealVector& workSeries, const RealVector& values,
                                                        std::int32_t nobs, IntRange first, IntRange second,
                                                        const SearchControl<MovingAverageLengths>& control) {
  const std::int64_t total = search::checkMovingAverageSearch(workSeries, values, nobs, first, second);
  return runSearch<kernels::RuleState>(
      workSeries, values, nobs, first, second, control, total, [] { return kernels::RuleState{}; },
      [](const kernels::RuleState& rule, std::int64_t) { return rule.profit; }, 0.0);
}

SearchOutcome<MovingAverageLengths> movingAverageSearch(const RealVector& workSeries, const RealVector& values,
                                                        std::int32_t nobs, IntRange first, IntRange second,
                                                        const SearchObjective& objective,
                                                        const SearchControl<MovingAverageLengths>& control) {
  const std::int64_t total = search::checkMovingAverageSearch(workSeries, values, nobs, first, second);
  checkSearchObjective(objective);
  if (objective.plainProfit()) return movingAverageSearch(workSeries, values, nobs, first, second, control);
  const kernels::ScoringTable table(values.data(), nobs, objective.costs);
  const std::int64_t last = std::int64_t{nobs} - 1;
  return runSearch<kernels::ScoredRuleState>(
      workSeries, values, nobs, first, second, control, total, [&] { return kernels::ScoredRuleState(&table); },
      [&](const kernels::ScoredRuleState& rule, std::int64_t start) {
        return kernels::objectiveValue(rule, objective, last, last - start + 1);
      },
      kernels::idleObjectiveValue(objective));
}

}  // namespace orlenta
