// What the indicator and transformations dialogs hold when they open: the boxes and the search
// ranges. The dialogs start from these, and so does the batch tool.
#pragma once

#include <array>
#include <cstdint>

#include "indicators/search_types.hpp"

namespace orlenta::app {

// Moving averages dialog: the two lengths and the search ranges of "GO!".
inline constexpr MovingAverageLengths movingAverageDefaults{10, 30};
inline constexpr std::array<IntRange, 2> movingAverageSearchDefaults{{{5, 25}, {10, 35}}};

// RSI dialog: the length, the top and bottom levels and their search ranges.
inline constexpr RsiParameters rsiDefaults{9, 70, 30};
inline constexpr std::array<IntRange, 3> rsiSearchDefaults{{{7, 18}, {60, 90}, {10, 40}}};

// MACD dialog: the two exponential average lengths, the envelope length and their search ranges.
inline constexpr MacdLengths macdDefaults{10, 26, 10};
inline constexpr std::array<IntRange, 3> macdSearchDefaults{{{5, 20}, {10, 30}, {7, 20}}};

// Transformations dialog: the number each box holds.
inline constexpr std::int32_t smoothOrderDefault = 7;
inline constexpr std::int32_t detrendDegreeDefault = 2;
inline constexpr std::int32_t differenceLagDefault = 1;
inline constexpr double zigZagPercentDefault = 3.5;

}  // namespace orlenta::app
