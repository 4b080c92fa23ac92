// Small builders of test series: vectors from lists, seeded random walks, bitwise comparison.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "numeric/arrays.hpp"

namespace orlenta::testing {

inline RealVector vectorOf(const std::vector<double>& values) {
  RealVector v;
  allocRealVector(v, static_cast<std::int64_t>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) v[static_cast<std::int64_t>(i) + 1] = values[i];
  return v;
}

inline RealVector filled(std::int64_t n, double value) {
  RealVector v;
  allocRealVector(v, n);
  for (std::int64_t i = 1; i <= n; ++i) v[i] = value;
  return v;
}

// A walk of n steps of N(0, 1) starting at start; the same seed gives the same walk.
inline RealVector randomWalk(std::int64_t n, std::uint64_t seed, double start = 100.0) {
  std::mt19937_64 engine(seed);
  std::normal_distribution<double> step(0.0, 1.0);
  RealVector v;
  allocRealVector(v, n);
  double x = start;
  for (std::int64_t i = 1; i <= n; ++i) {
    x += step(engine);
    v[i] = x;
  }
  return v;
}

inline std::vector<double> listOf(const RealVector& v, std::int64_t n) {
  std::vector<double> out;
  for (std::int64_t i = 1; i <= n; ++i) out.push_back(v[i]);
  return out;
}

// Positions where a and b differ in any bit, as a readable failure.
inline ::testing::AssertionResult bitIdentical(const RealVector& a, const RealVector& b, std::int64_t n) {
  for (std::int64_t i = 1; i <= n; ++i) {
    if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i]))
      return ::testing::AssertionFailure() << "first difference at position " << i << ": " << a[i] << " vs " << b[i];
  }
  return ::testing::AssertionSuccess();
}

inline bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

}  // namespace orlenta::testing
