// Plain geometry of the chart's layout, in chart coordinates (logical pixels, y downwards).
#pragma once

namespace orlenta::chart {

struct PointF {
  double x = 0.0;
  double y = 0.0;
  friend bool operator==(const PointF&, const PointF&) = default;
};

struct SizeF {
  double width = 0.0;
  double height = 0.0;
  friend bool operator==(const SizeF&, const SizeF&) = default;
};

struct RectF {
  double left = 0.0;
  double top = 0.0;
  double width = 0.0;
  double height = 0.0;

  [[nodiscard]] double right() const { return left + width; }
  [[nodiscard]] double bottom() const { return top + height; }
  [[nodiscard]] bool empty() const { return !(width > 0.0 && height > 0.0); }
  // Edges included.
  [[nodiscard]] bool contains(double x, double y) const {
    return x >= left && x <= right() && y >= top && y <= bottom();
  }
  friend bool operator==(const RectF&, const RectF&) = default;
};

// A closed interval of values; min > max means empty.
struct Range {
  double min = 0.0;
  double max = 0.0;
  friend bool operator==(const Range&, const Range&) = default;
};

}  // namespace orlenta::chart
