// The refusal of an argument outside a routine's sound range, carrying the text a user sees.
#pragma once

#include <cstdint>
#include <string>

#include "numeric/refusal.hpp"

namespace orlenta {

// Thrown by the indicator, trading-rule, search and transformation routines before they compute
// anything when an argument is out of range. what() is a complete sentence for a message box
// (the dialogs) or a line on stderr (the batch tool); nothing has been read or written yet.
class InvalidArgument : public Refusal {
 public:
  explicit InvalidArgument(const std::string& message) : Refusal(message) {}
};

// Refuses a count that is negative or larger than the vector it describes.
inline void requireCount(std::int64_t count, std::int64_t vectorSize, const char* what) {
  if (count < 0 || count > vectorSize)
    throw InvalidArgument(std::string(what) + ": " + std::to_string(count) + " points requested but the series holds " +
                          std::to_string(vectorSize));
}

// Refuses a value below a lower limit.
inline void requireAtLeast(std::int64_t value, std::int64_t lowest, const char* what) {
  if (value < lowest)
    throw InvalidArgument(std::string(what) + " must be at least " + std::to_string(lowest) + " (got " +
                          std::to_string(value) + ")");
}

// Refuses a value outside lowest..highest.
inline void requireBetween(std::int64_t value, std::int64_t lowest, std::int64_t highest, const char* what) {
  if (value < lowest || value > highest)
    throw InvalidArgument(std::string(what) + " must be between " + std::to_string(lowest) + " and " +
                          std::to_string(highest) + " (got " + std::to_string(value) + ")");
}

}  // namespace orlenta
