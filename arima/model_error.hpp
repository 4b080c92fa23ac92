// The refusal of a model or series the engine cannot work on, with the message for the user.
#pragma once

#include <string>

#include "numeric/refusal.hpp"

namespace orlenta::arima {

// what() is the complete user message (it names the box at fault where there is one). Callers
// show it through a MessageSink and stop the command; nothing has been written or computed.
// Texts that are not numbers raise orlenta::text::ConversionError instead.
class ModelError : public Refusal {
 public:
  using Refusal::Refusal;
};

// Shown when the working series (after logarithms and differencing) has all its values equal.
inline constexpr const char* noSpreadModelMessage =
    "The (differenced) series has no spread (all its values are equal):\n"
    "no model can be estimated on it";

}  // namespace orlenta::arima
