// The core's refusal of bad input, whatever the routine: the base of InvalidArgument, ModelError
// and ConversionError, so a caller can stop on any of them with one handler.
#pragma once

#include <stdexcept>

namespace orlenta {

// what() is the complete message for the user (a message box in the windows, a line on stderr in
// the batch tool); the routine that refused has computed and written nothing.
class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace orlenta
