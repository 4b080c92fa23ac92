#include "transform/zigzag.hpp"

#include <cmath>

#include "numeric/invalid_argument.hpp"

namespace orlenta {
namespace {

void checkRange(const RealVector& v, std::int32_t from, std::int32_t to) {
  if (from < 1 || to < from || to > v.size())
    throw InvalidArgument("Positions " + std::to_string(from) + " to " + std::to_string(to) +
                          " are outside the series of " + std::to_string(v.size()) + " points");
}

}  // namespace

std::optional<Swing> nextSwing(const RealVector& series, std::int32_t start, std::int32_t end, double percent) {
  checkRange(series, start, std::max(start, end));
  const double origin = series[start];
  const double band = std::fabs(0.01 * percent * origin);
  for (std::int32_t i = start + 1; i <= end; ++i) {
    if (series[i] >= origin + band) return Swing{i, 1};
    if (series[i] <= origin - band) return Swing{i, -1};
  }
  return std::nullopt;
}

void fillStraight(RealVector& output, std::int32_t a, std::int32_t b) {
  if (b - a < 2) return;
  checkRange(output, a, b);
  const double step = (output[b] - output[a]) / (b - a);
  for (std::int32_t i = a + 1; i <= b - 1; ++i) output[i] = output[i - 1] + step;
}

std::int32_t indexOfMax(const RealVector& series, std::int32_t from, std::int32_t to) {
  checkRange(series, from, to);
  std::int32_t best = from;
  for (std::int32_t i = from + 1; i <= to; ++i)
    if (series[i] > series[best]) best = i;
  return best;
}

std::int32_t indexOfMin(const RealVector& series, std::int32_t from, std::int32_t to) {
  checkRange(series, from, to);
  std::int32_t best = from;
  for (std::int32_t i = from + 1; i <= to; ++i)
    if (series[i] < series[best]) best = i;
  return best;
}

void zigZag(const RealVector& series, std::int32_t n, RealVector& output, double percent) {
  requireCount(n, series.size(), "Series");
  requireCount(n, output.size(), "Output series");
  if (n < 1) return;
  for (std::int32_t i = 1; i <= n; ++i) output[i] = 0.0;
  output[1] = series[1];
  std::int32_t pivot = 1;
  for (;;) {
    const auto swing = nextSwing(series, pivot, n, percent);
    if (!swing) break;
    Swing last = *swing;
    std::optional<Swing> reversal;
    for (;;) {
      const auto next = nextSwing(series, last.index, n, percent);
      if (!next) break;
      if (next->direction == last.direction) {
        last.index = next->index;
      } else {
        reversal = next;
        break;
      }
    }
    if (!reversal) break;
    const std::int32_t p = last.direction > 0 ? indexOfMax(series, last.index, reversal->index)
                                              : indexOfMin(series, last.index, reversal->index);
    output[p] = series[p];
    fillStraight(output, pivot, p);
    pivot = p;
  }
  output[n] = series[n];
  fillStraight(output, pivot, n);
}

}  // namespace orlenta
