// One choice of the transformations dialog: which transformation and the number in its box.
#pragma once

#include <cstdint>
#include <string>

namespace orlenta::app {

enum class TransformKind { smooth, detrend, difference, log, zigzag };

struct TransformStep {
  TransformKind kind = TransformKind::smooth;
  std::int32_t order = 0;  // smooth: k, detrend: p, difference: d
  double percent = 0.0;    // zigzag: P
  std::string text;        // as the user gave it, for messages
};

}  // namespace orlenta::app
