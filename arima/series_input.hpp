// The series the Box-Jenkins commands analyse, how a command ended, and the messages they share.
#pragma once

#include <cstdint>
#include <string_view>

#include "numeric/arrays.hpp"

namespace orlenta::arima {

// The series the commands analyse: workSeries[1..nobs] in chronological order, and the address
// text of the selection it was read from.
struct SeriesInput {
  const RealVector& workSeries;
  std::int32_t nobs = 0;
  std::string_view address;
};

// The names identification's refusals give its inputs (the labels beside the boxes that hold them).
inline constexpr std::string_view differencingBoxName = "Difference(s) Factors";
inline constexpr std::string_view lagsBoxName = "Lags";

// Fixed user messages of the commands.
inline constexpr const char* noParameterMessage = "Model with No Parameter : Error!";
inline constexpr const char* noSeriesMessage = "No Range Selected!";

// How a command ended.
enum class CommandStatus {
  completed,  // the report (or table) is complete
  refused,    // a message was shown; the report keeps the lines the command had written
  abandoned,  // ended without a message (the forecast command swallows conversion errors)
};

}  // namespace orlenta::arima
