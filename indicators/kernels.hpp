// Unchecked inner loops of the indicators and trading rules over 0-based raw pointers; callers validate.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace orlenta::kernels {

inline double smoothingConstant(std::int32_t length) { return 2.0 / (static_cast<double>(length) + 1.0); }

// out[i] = x[i] while i + 1 < length, then the fresh sum of the length values ending at i divided by length.
// Eight windows are summed side by side; each sum still runs from its oldest to its newest value from 0.
inline void simpleMovingAverage(const double* x, std::int64_t n, std::int32_t length, double* out) {
  const std::int64_t warm = std::min<std::int64_t>(n, static_cast<std::int64_t>(length) - 1);
  for (std::int64_t i = 0; i < warm; ++i) out[i] = x[i];
  const double divisor = static_cast<double>(length);
  constexpr int lanes = 8;
  std::int64_t i = warm;
  for (; i + lanes <= n; i += lanes) {
    const double* window = x + (i - length + 1);
    double sums[lanes] = {};
    for (std::int32_t k = 0; k < length; ++k)
      for (int j = 0; j < lanes; ++j) sums[j] += window[k + j];
    for (int j = 0; j < lanes; ++j) out[i + j] = sums[j] / divisor;
  }
  for (; i < n; ++i) {
    double sum = 0.0;
    for (std::int64_t k = i - length + 1; k <= i; ++k) sum += x[k];
    out[i] = sum / divisor;
  }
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

// 100·r / (1 + r); a ratio that overflowed to infinity (a long rise shrinks the average loss below the
// smallest double) gives its limit 100 instead of inf/inf = NaN.
inline double rsiOfRatio(double r) {
  return r == std::numeric_limits<double>::infinity() ? 100.0 : 100.0 * r / (1.0 + r);
}

// Requires 2 <= length <= n.
inline void relativeStrengthIndex(const double* x, std::int64_t n, std::int32_t length, double* out) {
  double up = 0.0;
  double down = 0.0;
  for (std::int64_t i = 1; i < length; ++i) {
    out[i - 1] = 0.0;
    const double gain = x[i] - x[i - 1];
    const double loss = x[i - 1] - x[i];
    up += gain > 0.0 ? gain : 0.0;
    down += loss > 0.0 ? loss : 0.0;
  }
  const double seedDivisor = static_cast<double>(length - 1);
  const double weight = static_cast<double>(length - 1);
  const double divisor = static_cast<double>(length);
  double avgUp = up / seedDivisor;
  double avgDown = down / seedDivisor;
  if (avgDown == 0.0) avgDown = rsiLossFloor;
  double r = avgUp / avgDown;
  out[length - 1] = rsiOfRatio(r);
  for (std::int64_t i = length; i < n; ++i) {
    const double gain = x[i] - x[i - 1];
    const double loss = x[i - 1] - x[i];
    avgUp = (weight * avgUp + (gain > 0.0 ? gain : 0.0)) / divisor;
    avgDown = (weight * avgDown + (loss > 0.0 ? loss : 0.0)) / divisor;
    if (avgDown == 0.0) avgDown = rsiLossFloor;
    r = avgUp / avgDown;
    out[i] = rsiOfRatio(r);
  }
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
};

// First k in [k, m) with hit(k), or m. Looks at blocks of sixteen before the single steps.
template <class Hit>
inline std::int64_t scanFor(std::int64_t k, std::int64_t m, Hit hit) {
  constexpr int block = 16;
  while (k + block <= m) {
    bool any = false;
    for (int j = 0; j < block; ++j) any |= hit(k + j);
    if (any) break;
    k += block;
  }
  while (k < m && !hit(k)) ++k;
  return k;
}

// Runs the crossover rule over m aligned positions (short when a < b, long when a > b).
inline void runCrossover(RuleState& s, const double* price, const double* a, const double* b, std::int64_t m) {
  std::int64_t k = 0;
  while (k < m) {
    if (s.position == 1) {
      k = scanFor(k, m, [&](std::int64_t i) { return a[i] < b[i]; });
    } else if (s.position == -1) {
      k = scanFor(k, m, [&](std::int64_t i) { return a[i] > b[i]; });
    } else {
      k = scanFor(k, m, [&](std::int64_t i) { return (a[i] < b[i]) | (a[i] > b[i]); });
    }
    if (k == m) return;
    if (a[k] < b[k]) s.goShort(price[k]);
    if (a[k] > b[k]) s.goLong(price[k]);
    ++k;
  }
}

// Runs the band rule over m aligned positions (short above top, long below bottom, short test first).
inline void runBand(RuleState& s, const double* price, const double* osc, double top, double bottom, std::int64_t m) {
  std::int64_t k = 0;
  while (k < m) {
    if (s.position == 1) {
      k = scanFor(k, m, [&](std::int64_t i) { return osc[i] > top; });
    } else if (s.position == -1) {
      k = scanFor(k, m, [&](std::int64_t i) { return osc[i] < bottom; });
    } else {
      k = scanFor(k, m, [&](std::int64_t i) { return (osc[i] > top) | (osc[i] < bottom); });
    }
    if (k == m) return;
    if (osc[k] > top) s.goShort(price[k]);
    if (osc[k] < bottom) s.goLong(price[k]);
    ++k;
  }
}

}  // namespace orlenta::kernels
