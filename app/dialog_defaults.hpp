// What the transformations dialog holds when it opens. The dialog starts from these, and so does
// the batch tool; the indicator dialogs' boxes and ranges are their descriptors' (app/indicators.hpp).
#pragma once

#include <cstdint>

namespace orlenta::app {

// Transformations dialog: the number each box holds.
inline constexpr std::int32_t smoothOrderDefault = 7;
inline constexpr std::int32_t detrendDegreeDefault = 2;
inline constexpr std::int32_t differenceLagDefault = 1;
inline constexpr double zigZagPercentDefault = 3.5;

}  // namespace orlenta::app
