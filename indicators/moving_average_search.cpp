// Moving-average search. The pairs are back-tested together, block of positions after block: for each
// block the distinct average lines needed are computed once (in parallel, into block-sized buffers),
// then every pair's simulation advances over the block (in parallel) while the lines are in cache.
// Pairs with a length above nobs all give 0 without any computation. The grid is split into tiles of
// rows and columns, each back-tested to the end before the next: when the distinct lengths are too
// many for the memory budget, and otherwise into as many bands as cost little more time than one
// tile (a cancelled search keeps the tiles it finished).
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
// Rough costs on one core: a moving average per position and unit of length, a crossover step.
constexpr double averageNs = 0.9;
constexpr double crossoverNs = 4.0;

// Sum over the lengths l of lengths (clipped to n) of l · (n - l + 1): the additions their lines take.
double lineAdditions(IntRange lengths, std::int64_t n) {
  const auto a = static_cast<double>(lengths.from);
  const auto b = static_cast<double>(std::min<std::int64_t>(lengths.to, n));
  if (b < a) return 0.0;
  // sums of l and of l² over a..b
  const auto sumTo = [](double m) { return m * (m + 1.0) / 2.0; };
  const auto squaresTo = [](double m) { return m * (m + 1.0) * (2.0 * m + 1.0) / 6.0; };
  return static_cast<double>(n + 1) * (sumTo(b) - sumTo(a - 1.0)) - (squaresTo(b) - squaresTo(a - 1.0));
}

// Estimated time of a tile on workers: its distinct lines, its pairs' simulations, its batches.
double tileNs(IntRange rows, IntRange cols, std::int64_t n, int workers) {
  const IntRange overlap{std::max(rows.from, cols.from), std::min(rows.to, cols.to)};
  const double lines = lineAdditions(rows, n) + lineAdditions(cols, n) - lineAdditions(overlap, n);
  const std::int64_t rounds = search::ceilDiv(search::ceilDiv(rows.size() * cols.size(), pairsPerTask), workers);
  const std::int64_t blocks = search::ceilDiv(n, blockLength);
  return lines * averageNs / workers + static_cast<double>(rounds * pairsPerTask * n) * crossoverNs +
         static_cast<double>(2 * blocks) * search::batchSyncNs;
}

// Estimated time of the grid rows × cols in tiles of rowStep × colStep.
double gridNs(IntRange rows, IntRange cols, std::int64_t rowStep, std::int64_t colStep, std::int64_t n, int workers) {
  double sum = 0.0;
  for (std::int64_t r0 = rows.from; r0 <= rows.to; r0 += rowStep)
    for (std::int64_t c0 = cols.from; c0 <= cols.to; c0 += colStep)
      sum += tileNs(search::part(r0, rowStep, rows.to), search::part(c0, colStep, cols.to), n, workers);
  return sum;
}

struct TileShape {
  std::int64_t rowStep;
  std::int64_t colStep;
};

// Tiles for the memory budget; when one tile would do, bands of rows or of columns, whichever costs less.
TileShape tileShape(IntRange rows, IntRange cols, std::int64_t n, std::int64_t maxLines, int workers) {
  const std::int64_t overlap = std::max<std::int64_t>(
      0, static_cast<std::int64_t>(std::min(rows.to, cols.to)) - std::max(rows.from, cols.from) + 1);
  if (rows.size() + cols.size() - overlap > maxLines) return {maxLines / 2, maxLines - maxLines / 2};
  const auto rowBands = [&](std::int64_t bands) { return TileShape{search::ceilDiv(rows.size(), bands), cols.size()}; };
  const auto colBands = [&](std::int64_t bands) { return TileShape{rows.size(), search::ceilDiv(cols.size(), bands)}; };
  const auto cost = [&](TileShape shape) { return gridNs(rows, cols, shape.rowStep, shape.colStep, n, workers); };
  // Bands of rows repeat the columns' lines in each band, and the other way round.
  const bool byRows = lineAdditions(cols, n) < lineAdditions(rows, n);
  const std::int64_t most = std::min(search::mostPasses, byRows ? rows.size() : cols.size());
  const auto shape = [&](std::int64_t bands) { return byRows ? rowBands(bands) : colBands(bands); };
  return shape(search::passCount(most, [&](std::int64_t bands) { return cost(shape(bands)); }));
}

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
  const int workers = search::workerCount(control.threads, computed);
  const auto [rowStep, colStep] = tileShape(rows, cols, n, maxLines, workers);

  const double* x = workSeries.data();
  const double* prices = values.data();
  search::TaskPool pool(workers, control.cancel, [&] { progress.report(); });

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
      // Each line's block is computed in pieces when the lines alone are too few to keep every worker busy.
      const auto lineCount = static_cast<std::int64_t>(lengths.size());
      const std::int64_t pieces =
          std::clamp<std::int64_t>(search::ceilDiv(std::int64_t{8} * workers, lineCount), 1, 32);
      const std::int64_t pieceLength = blockLength / pieces;
      for (std::int64_t p0 = 0; p0 < n && !search::cancelled(control.cancel); p0 += blockLength) {
        const std::int64_t p1 = std::min<std::int64_t>(p0 + blockLength, n);
        const auto lineAt = [&](std::size_t j) { return lines.data() + j * static_cast<std::size_t>(blockLength); };
        pool.run(lineCount * pieces, [&](std::int64_t task) {
          const auto j = static_cast<std::size_t>(task / pieces);
          const std::int64_t piece = task % pieces;
          const auto length = lengths[j];
          // Positions before length - 1 are never back-tested: they are not needed.
          const std::int64_t from = std::max<std::int64_t>(p0 + piece * pieceLength, length - 1);
          const std::int64_t to = piece == pieces - 1 ? p1 : std::min(p1, p0 + (piece + 1) * pieceLength);
          if (from < to) kernels::simpleMovingAverage(x, length, from, to, lineAt(j) + (from - p0));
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
          search::offerFinished(tileBest, control, score(pairs[q].rule, pairs[q].start),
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
