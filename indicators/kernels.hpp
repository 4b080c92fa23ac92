// Unchecked inner loops of the indicators and trading rules over 0-based raw pointers; callers validate.
#pragma once

#include <algorithm>
#include <cstdint>
#include <experimental/simd>
#include <limits>

namespace orlenta::kernels {

inline double smoothingConstant(std::int32_t length) { return 2.0 / (static_cast<double>(length) + 1.0); }

// Positions from..to-1 of the simple moving average of x (all of whose positions before `to` are
// readable) into out[0..to-from): x[i] while i + 1 < length, then the fresh sum of the length values
// ending at i divided by length. Eight windows are summed side by side; each sum still runs from its
// oldest to its newest value starting from 0, so every position is the same to the last bit.
inline void simpleMovingAverage(const double* x, std::int32_t length, std::int64_t from, std::int64_t to, double* out) {
  const std::int64_t warm = std::clamp<std::int64_t>(static_cast<std::int64_t>(length) - 1, from, std::max(from, to));
  for (std::int64_t i = from; i < warm; ++i) out[i - from] = x[i];
  const double divisor = static_cast<double>(length);
  constexpr int lanes = 8;
  std::int64_t i = warm;
  for (; i + lanes <= to; i += lanes) {
    const double* window = x + (i - length + 1);
    double sums[lanes] = {};
    for (std::int32_t k = 0; k < length; ++k)
      for (int j = 0; j < lanes; ++j) sums[j] += window[k + j];
    for (int j = 0; j < lanes; ++j) out[i + j - from] = sums[j] / divisor;
  }
  for (; i < to; ++i) {
    double sum = 0.0;
    for (std::int64_t k = i - length + 1; k <= i; ++k) sum += x[k];
    out[i - from] = sum / divisor;
  }
}

inline void simpleMovingAverage(const double* x, std::int64_t n, std::int32_t length, double* out) {
  simpleMovingAverage(x, length, 0, n, out);
}

inline void exponentialAverage(const double* x, std::int64_t n, std::int32_t length, double* out) {
  if (n < 1) return;
  const double alpha = smoothingConstant(length);
  out[0] = x[0];
  for (std::int64_t i = 1; i < n; ++i) out[i] = (1.0 - alpha) * out[i - 1] + alpha * x[i];
}

// The MACD difference line, resumable block by block: position 1 is 0, then e1 - e2.
struct MacdState {
  double alpha1;
  double alpha2;
  double e1;
  double e2;
  MacdState(std::int32_t first, std::int32_t second, double start)
      : alpha1(smoothingConstant(first)), alpha2(smoothingConstant(second)), e1(start), e2(start) {}
  // Writes the line at the next count positions (all after position 1).
  void advance(const double* x, std::int64_t count, double* out) {
    for (std::int64_t k = 0; k < count; ++k) {
      e1 = (1.0 - alpha1) * e1 + alpha1 * x[k];
      e2 = (1.0 - alpha2) * e2 + alpha2 * x[k];
      out[k] = e1 - e2;
    }
  }
};

inline void macdDifference(const double* x, std::int64_t n, std::int32_t first, std::int32_t second, double* out) {
  if (n < 1) return;
  out[0] = 0.0;
  MacdState state(first, second, x[0]);
  state.advance(x + 1, n - 1, out + 1);
}

inline constexpr double rsiLossFloor = 0.00001;

// 100·r / (1 + r). A long rise shrinks the average loss towards the smallest double, so the ratio
// grows until 100·r overflows (inf / r = inf) and then r itself (inf / inf = NaN): from the first
// overflow on the RSI is its limit 100.
inline double rsiOfRatio(double r) {
  const double scaled = 100.0 * r;
  return scaled == std::numeric_limits<double>::infinity() ? 100.0 : scaled / (1.0 + r);
}

// The RSI of x produced position after position in any number of steps; requires 2 <= length <= n
// and x readable up to the last position asked for.
class RsiStream {
 public:
  RsiStream(const double* x, std::int32_t length)
      : x_(x), length_(length), weight_(static_cast<double>(length - 1)), divisor_(static_cast<double>(length)) {}

  // Writes the next count positions into out[0..count).
  void produce(std::int64_t count, double* out) {
    const std::int64_t seedAt = length_ - 1;
    for (std::int64_t k = 0; k < count; ++k, ++next_) {
      const std::int64_t i = next_;
      if (i < seedAt) {
        out[k] = 0.0;
      } else if (i == seedAt) {
        out[k] = seed();
      } else {
        const double gain = x_[i] - x_[i - 1];
        const double loss = x_[i - 1] - x_[i];
        avgUp_ = (weight_ * avgUp_ + (gain > 0.0 ? gain : 0.0)) / divisor_;
        avgDown_ = (weight_ * avgDown_ + (loss > 0.0 ? loss : 0.0)) / divisor_;
        if (avgDown_ == 0.0) avgDown_ = rsiLossFloor;
        out[k] = rsiOfRatio(avgUp_ / avgDown_);
      }
    }
  }

 private:
  // Averages of the first length-1 changes, each summed from the first change.
  double seed() {
    double up = 0.0;
    double down = 0.0;
    for (std::int64_t i = 1; i < length_; ++i) {
      const double gain = x_[i] - x_[i - 1];
      const double loss = x_[i - 1] - x_[i];
      up += gain > 0.0 ? gain : 0.0;
      down += loss > 0.0 ? loss : 0.0;
    }
    avgUp_ = up / weight_;
    avgDown_ = down / weight_;
    if (avgDown_ == 0.0) avgDown_ = rsiLossFloor;
    return rsiOfRatio(avgUp_ / avgDown_);
  }

  const double* x_;
  std::int32_t length_;
  double weight_;   // length - 1: the seed's divisor and the weight of the previous average
  double divisor_;  // length
  double avgUp_ = 0.0;
  double avgDown_ = 0.0;
  std::int64_t next_ = 0;
};

inline void relativeStrengthIndex(const double* x, std::int64_t n, std::int32_t length, double* out) {
  RsiStream(x, length).produce(n, out);
}

// The stop-and-reverse trader between two steps of a simulation.
struct RuleState {
  int position = 0;  // 0 before the first signal, +1 long, -1 short
  double entry = 0.0;
  double profit = 0.0;

  void goShort(double price) {
    if (position == 0) {
      entry = price;
      position = -1;
    } else if (position == 1) {
      profit += price - entry;
      entry = price;
      position = -1;
    }
  }
  void goLong(double price) {
    if (position == 0) {
      entry = price;
      position = 1;
    } else if (position == -1) {
      profit += entry - price;
      entry = price;
      position = 1;
    }
  }
  // The same, p pointing at the price (the scanning loops' form, shared with kernels::ScoredRuleState).
  void goShort(const double* p) { goShort(*p); }
  void goLong(const double* p) { goLong(*p); }
};

namespace simd = std::experimental;
using Lanes = simd::native_simd<double>;

inline Lanes lanesAt(const double* p) { return Lanes(p, simd::element_aligned); }

// First k in [k, m) with hit(k), or m. Skips groups of lanes in which laneHit finds nothing first.
template <class LaneHit, class Hit>
inline std::int64_t scanFor(std::int64_t k, std::int64_t m, LaneHit laneHit, Hit hit) {
  constexpr std::int64_t width = static_cast<std::int64_t>(Lanes::size());
  constexpr std::int64_t group = 4 * width;
  while (k + group <= m) {
    const auto h0 = laneHit(k);
    const auto h1 = laneHit(k + width);
    const auto h2 = laneHit(k + 2 * width);
    const auto h3 = laneHit(k + 3 * width);
    if (simd::any_of(h0 || h1 || h2 || h3)) {
      if (simd::any_of(h0)) return k + simd::find_first_set(h0);
      if (simd::any_of(h1)) return k + width + simd::find_first_set(h1);
      if (simd::any_of(h2)) return k + 2 * width + simd::find_first_set(h2);
      return k + 3 * width + simd::find_first_set(h3);
    }
    k += group;
  }
  while (k < m && !hit(k)) ++k;
  return k;
}

// Runs the crossover rule over m aligned positions (short when a < b, long when a > b); State is
// RuleState or a trader with the same goShort(p) and goLong(p).
template <class State>
inline void runCrossover(State& s, const double* price, const double* a, const double* b, std::int64_t m) {
  std::int64_t k = 0;
  while (k < m) {
    if (s.position == 1) {
      k = scanFor(
          k, m, [&](std::int64_t i) { return lanesAt(a + i) < lanesAt(b + i); },
          [&](std::int64_t i) { return a[i] < b[i]; });
    } else if (s.position == -1) {
      k = scanFor(
          k, m, [&](std::int64_t i) { return lanesAt(a + i) > lanesAt(b + i); },
          [&](std::int64_t i) { return a[i] > b[i]; });
    } else {
      k = scanFor(
          k, m, [&](std::int64_t i) { return lanesAt(a + i) != lanesAt(b + i); },
          [&](std::int64_t i) { return (a[i] < b[i]) || (a[i] > b[i]); });
    }
    if (k == m) return;
    if (a[k] < b[k]) s.goShort(price + k);
    if (a[k] > b[k]) s.goLong(price + k);
    ++k;
  }
}

// Runs the band rule over m aligned positions (short above top, long below bottom, short test first).
template <class State>
inline void runBand(State& s, const double* price, const double* osc, double top, double bottom, std::int64_t m) {
  const Lanes topLanes(top);
  const Lanes bottomLanes(bottom);
  std::int64_t k = 0;
  while (k < m) {
    if (s.position == 1) {
      k = scanFor(
          k, m, [&](std::int64_t i) { return lanesAt(osc + i) > topLanes; },
          [&](std::int64_t i) { return osc[i] > top; });
    } else if (s.position == -1) {
      k = scanFor(
          k, m, [&](std::int64_t i) { return lanesAt(osc + i) < bottomLanes; },
          [&](std::int64_t i) { return osc[i] < bottom; });
    } else {
      k = scanFor(
          k, m,
          [&](std::int64_t i) {
            const Lanes v = lanesAt(osc + i);
            return (v > topLanes) || (v < bottomLanes);
          },
          [&](std::int64_t i) { return (osc[i] > top) || (osc[i] < bottom); });
    }
    if (k == m) return;
    if (osc[k] > top) s.goShort(price + k);
    if (osc[k] < bottom) s.goLong(price + k);
    ++k;
  }
}

}  // namespace orlenta::kernels
