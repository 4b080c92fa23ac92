// Names an axis of a chart: the four standard axes, then the extra vertical axes in creation order.
#pragma once

namespace orlenta::chart {

struct AxisId {
  int value = 0;
  friend bool operator==(const AxisId&, const AxisId&) = default;
};

inline constexpr AxisId leftAxisId{0};
inline constexpr AxisId rightAxisId{1};
inline constexpr AxisId topAxisId{2};
inline constexpr AxisId bottomAxisId{3};
inline constexpr int firstExtraAxis = 4;

}  // namespace orlenta::chart
