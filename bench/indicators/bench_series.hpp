// Seeded random walks shared by the indicator benchmarks, built once per length.
#pragma once

#include <cstdint>
#include <map>
#include <random>

#include "numeric/arrays.hpp"

namespace orlenta::bench {

struct Market {
  RealVector workSeries;
  RealVector values;
};

inline RealVector randomWalk(std::int64_t n, std::uint64_t seed) {
  std::mt19937_64 engine(seed);
  std::normal_distribution<double> step(0.0, 1.0);
  RealVector v;
  allocRealVector(v, n);
  double x = 1000.0;
  for (std::int64_t i = 1; i <= n; ++i) v[i] = x += step(engine);
  return v;
}

// The charted series and the prices: the same walk, as when nothing was transformed.
inline const Market& market(std::int64_t n) {
  static std::map<std::int64_t, Market> cache;
  auto it = cache.find(n);
  if (it == cache.end()) {
    Market m{randomWalk(n, 2024), randomWalk(n, 2024)};
    it = cache.emplace(n, std::move(m)).first;
  }
  return it->second;
}

}  // namespace orlenta::bench
