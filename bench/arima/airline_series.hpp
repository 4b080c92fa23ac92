// The monthly airline passengers of the test data as a series (element 1 the oldest), for the
// Box-Jenkins benchmarks; with logarithm, their natural logarithms.
#pragma once

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "numeric/arrays.hpp"

namespace orlenta::bench {

inline RealVector airlineSeries(bool logarithm) {
  std::ifstream in(std::string(ORLENTA_TEST_DATA) + "/airline-passengers.csv");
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

}  // namespace orlenta::bench
