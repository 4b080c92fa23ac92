// Helpers of the Box-Jenkins tests: sample series from the test data and small vectors.
#pragma once

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/arrays.hpp"

namespace orlenta::arima::testing {

// Column `column` (0-based) of a CSV file in the test data, header skipped.
inline std::vector<double> readDataColumn(const std::string& file, int column) {
  std::ifstream in(std::string(ORLENTA_TEST_DATA) + "/" + file);
  std::vector<double> values;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::string field;
    for (int c = 0; c <= column; ++c) std::getline(fields, field, ',');
    if (!field.empty()) values.push_back(std::stod(field));
  }
  return values;
}

inline RealVector toVector(const std::vector<double>& values) {
  RealVector v;
  allocRealVector(v, static_cast<std::int64_t>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) v[static_cast<std::int64_t>(i) + 1] = values[i];
  return v;
}

inline RealVector toVector(std::initializer_list<double> values) { return toVector(std::vector<double>(values)); }

inline std::vector<double> toStd(const RealVector& v, std::int64_t n) {
  std::vector<double> out;
  for (std::int64_t i = 1; i <= n; ++i) out.push_back(v[i]);
  return out;
}

}  // namespace orlenta::arima::testing
