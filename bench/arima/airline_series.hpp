// Series of the test data for the Box-Jenkins benchmarks: a file's second column as a series
// (element 1 the oldest); with logarithm, its natural logarithms.
#pragma once

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "numeric/arrays.hpp"

namespace orlenta::bench {

inline RealVector testSeries(const std::string& file, bool logarithm = false) {
  std::ifstream in(std::string(ORLENTA_TEST_DATA) + "/" + file);
  std::string line;
  std::getline(in, line);
  std::vector<double> values;
  while (std::getline(in, line)) values.push_back(std::stod(line.substr(line.find(',') + 1)));
  RealVector y;
  allocRealVector(y, static_cast<std::int64_t>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) {
    y[static_cast<std::int64_t>(i) + 1] = logarithm ? std::log(values[i]) : values[i];
  }
  return y;
}

// The monthly airline passengers.
inline RealVector airlineSeries(bool logarithm) { return testSeries("airline-passengers.csv", logarithm); }

}  // namespace orlenta::bench
