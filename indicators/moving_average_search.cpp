// Moving-average search: the lines of a tile of lengths are computed once, in parallel, and the pairs
// of the tile are back-tested in parallel against them. Pairs with a length above nobs all give 0
// without any computation.
#include <algorithm>
#include <memory>
#include <vector>

#include "indicators/kernels.hpp"
#include "indicators/parallel_search.hpp"
#include "indicators/search_checks.hpp"
#include "indicators/searches.hpp"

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

struct Tile {
  IntRange rows;
  IntRange cols;
};

constexpr std::int64_t columnsPerTask = 4;

}  // namespace

SearchOutcome<MovingAverageLengths> movingAverageSearch(const RealVector& workSeries, const RealVector& values,
                                                        std::int32_t nobs, IntRange first, IntRange second,
                                                        const SearchControl<MovingAverageLengths>& control) {
  search::checkSeries(workSeries, values, nobs);
  search::checkLengthRange(first, "First moving average length");
  search::checkLengthRange(second, "Second moving average length");

  const std::int64_t total = saturatedProduct(first.size(), second.size());
  search::SharedBest<Lengths> shared;
  const auto report = [&] {
    if (control.progress) control.progress(shared.snapshot(total, false));
  };
  const auto finish = [&] {
    SearchOutcome<Lengths> outcome = shared.snapshot(total, false);
    outcome.cancelled = outcome.testsRun < total;
    if (control.progress) control.progress(outcome);
    return outcome;
  };
  if (total == 0) return finish();

  const std::int32_t n = nobs;
  const IntRange rows{first.from, std::min(first.to, n)};
  const IntRange cols{second.from, std::min(second.to, n)};
  const std::int64_t computed = saturatedProduct(rows.size(), cols.size());
  {
    search::BestSoFar<Lengths> beyond;
    if (const auto pair = firstPairBeyond(first, second, n)) beyond.offer(0.0, *pair);
    shared.merge(beyond, total - computed);
  }
  if (computed == 0) return finish();

  // Tiles small enough that the lines they need stay inside the memory budget.
  const std::int64_t lineBytes = static_cast<std::int64_t>(n) * static_cast<std::int64_t>(sizeof(double));
  const std::int64_t maxLines = std::max<std::int64_t>(2, control.memoryBudgetBytes / lineBytes);
  const std::int64_t unionSize = rows.size() + cols.size() -
                                 std::max<std::int64_t>(0, static_cast<std::int64_t>(std::min(rows.to, cols.to)) -
                                                               std::max(rows.from, cols.from) + 1);
  const std::int64_t rowStep = unionSize <= maxLines ? rows.size() : maxLines / 2;
  const std::int64_t colStep = unionSize <= maxLines ? cols.size() : maxLines - maxLines / 2;

  const double* x = workSeries.data();
  const double* prices = values.data();
  for (std::int64_t r0 = rows.from; r0 <= rows.to && !search::cancelled(control.cancel); r0 += rowStep) {
    for (std::int64_t c0 = cols.from; c0 <= cols.to && !search::cancelled(control.cancel); c0 += colStep) {
      const Tile tile{
          {static_cast<std::int32_t>(r0), static_cast<std::int32_t>(std::min<std::int64_t>(r0 + rowStep - 1, rows.to))},
          {static_cast<std::int32_t>(c0),
           static_cast<std::int32_t>(std::min<std::int64_t>(c0 + colStep - 1, cols.to))}};

      std::vector<std::int32_t> lengths;
      for (std::int64_t l = tile.rows.from; l <= tile.rows.to; ++l) lengths.push_back(static_cast<std::int32_t>(l));
      for (std::int64_t l = tile.cols.from; l <= tile.cols.to; ++l) lengths.push_back(static_cast<std::int32_t>(l));
      std::sort(lengths.begin(), lengths.end());
      lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());

      std::vector<std::unique_ptr<double[]>> lines(lengths.size());
      search::runTasks(
          static_cast<std::int64_t>(lengths.size()), control.threads, control.cancel,
          [&](std::int64_t j) {
            auto line = std::make_unique_for_overwrite<double[]>(static_cast<std::size_t>(n));
            kernels::simpleMovingAverage(x, n, lengths[static_cast<std::size_t>(j)], line.get());
            lines[static_cast<std::size_t>(j)] = std::move(line);
          },
          report);
      if (search::cancelled(control.cancel)) break;
      const auto lineOf = [&](std::int32_t length) {
        const auto at = std::lower_bound(lengths.begin(), lengths.end(), length) - lengths.begin();
        return lines[static_cast<std::size_t>(at)].get();
      };

      const std::int64_t chunksPerRow = (tile.cols.size() + columnsPerTask - 1) / columnsPerTask;
      search::runTasks(
          tile.rows.size() * chunksPerRow, control.threads, control.cancel,
          [&](std::int64_t task) {
            const auto l1 = static_cast<std::int32_t>(tile.rows.from + task / chunksPerRow);
            const std::int64_t c = tile.cols.from + (task % chunksPerRow) * columnsPerTask;
            const std::int64_t cEnd = std::min<std::int64_t>(c + columnsPerTask - 1, tile.cols.to);
            const double* lineA = lineOf(l1);
            search::BestSoFar<Lengths> local;
            for (std::int64_t l = c; l <= cEnd; ++l) {
              const auto l2 = static_cast<std::int32_t>(l);
              const double* lineB = lineOf(l2);
              const std::int64_t start = largerOf(l1, l2) - 1;
              kernels::RuleState state;
              kernels::runCrossover(state, prices + start, lineA + start, lineB + start, n - start);
              local.offer(state.profit, Lengths{l1, l2});
            }
            shared.merge(local, cEnd - c + 1);
          },
          report);
    }
  }
  return finish();
}

}  // namespace orlenta
