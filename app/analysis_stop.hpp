// How an analysis of the add-in stops after showing its message: the windows leave the chart as it
// is, the batch tool exits with status 1.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace orlenta::app {

// The analysis stopped with a message the user has been shown.
class AnalysisStop : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The selection could not be loaded; its size and address are known all the same.
class LoadFailure : public AnalysisStop {
 public:
  LoadFailure(const std::string& message, std::int32_t nobs, std::int32_t columnCount, std::string address)
      : AnalysisStop(message), nobs(nobs), columnCount(columnCount), address(std::move(address)) {}
  std::int32_t nobs;
  std::int32_t columnCount;
  std::string address;
};

}  // namespace orlenta::app
