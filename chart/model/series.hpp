// One series of a chart: its kind, colour, axes and points (x ascending), with the bounds of its
// finite values kept up to date as points are added.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "chart/model/axis_id.hpp"
#include "chart/model/color.hpp"

namespace orlenta::chart {

enum class SeriesKind {
  FastLine,  // a polyline through the points
  Bar,       // a bar from 0 to y at each x, in the point's colour, over a category or value axis
  Band       // the area between y (low) and y2 (high), filled with the series colour (its alpha counts)
};

// Finite minimum and maximum of some values; min > max while none was seen.
struct Extent {
  double min = std::numeric_limits<double>::infinity();
  double max = -std::numeric_limits<double>::infinity();
  [[nodiscard]] bool empty() const { return min > max; }
  void include(double v);
  void include(const Extent& other);
};

class Series {
 public:
  Series(std::string name, SeriesKind kind, Color color);

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] SeriesKind kind() const { return kind_; }
  [[nodiscard]] Color color() const { return color_; }
  void setColor(Color color) { color_ = color; }

  // Whether the x values are day serials (the horizontal axis then labels them as dates).
  [[nodiscard]] bool xIsDateTime() const { return xDateTime_; }
  void setXDateTime(bool dateTime) { xDateTime_ = dateTime; }

  [[nodiscard]] AxisId verticalAxis() const { return verticalAxis_; }
  void setVerticalAxis(AxisId axis) { verticalAxis_ = axis; }
  [[nodiscard]] AxisId horizontalAxis() const { return horizontalAxis_; }
  void setHorizontalAxis(AxisId axis) { horizontalAxis_ = axis; }

  // Value marks beside the points; kept as a setting, never drawn.
  [[nodiscard]] bool marksVisible() const { return marksVisible_; }
  void setMarksVisible(bool visible) { marksVisible_ = visible; }

  // Width of a bar in percent of the smallest distance between two x values (1 with one point).
  [[nodiscard]] double barWidthPercent() const { return barWidthPercent_; }
  void setBarWidthPercent(double percent) { barWidthPercent_ = percent; }

  void clear();
  // Adds a point, keeping x ascending: a point goes after every point with an x not greater than
  // its own (non-finite x last). Returns its index. For a band, y2 is y.
  std::size_t add(double x, double y, const std::string& label = {}, Color color = colors::black);
  // Adds a band point from low to high (any kind; only bands draw y2).
  std::size_t addRange(double x, double low, double high, const std::string& label = {}, Color color = colors::black);

  [[nodiscard]] std::size_t count() const { return xs_.size(); }
  // Point i, counted from 0; an index beyond the points throws std::out_of_range.
  [[nodiscard]] double x(std::size_t i) const;
  [[nodiscard]] double y(std::size_t i) const;
  [[nodiscard]] double y2(std::size_t i) const;
  [[nodiscard]] std::string label(std::size_t i) const;
  [[nodiscard]] Color pointColor(std::size_t i) const;

  [[nodiscard]] std::span<const double> xValues() const { return xs_; }
  [[nodiscard]] std::span<const double> yValues() const { return ys_; }
  [[nodiscard]] std::span<const double> y2Values() const { return y2s_; }

  // Bounds of the finite x values, and of the finite y (and y2) values.
  [[nodiscard]] const Extent& xExtent() const { return xExtent_; }
  [[nodiscard]] const Extent& yExtent() const { return yExtent_; }

  // Called each time the series has been drawn (also when it holds no point).
  void setAfterDraw(std::function<void()> callback) { afterDraw_ = std::move(callback); }
  void notifyDrawn() const {
    if (afterDraw_) afterDraw_();
  }

 private:
  std::size_t insert(double x, double y, double y2, const std::string& label, Color color);
  void check(std::size_t i) const;

  std::string name_;
  SeriesKind kind_;
  Color color_;
  bool xDateTime_ = false;
  bool marksVisible_ = false;
  double barWidthPercent_ = 70.0;
  AxisId verticalAxis_ = leftAxisId;
  AxisId horizontalAxis_ = bottomAxisId;
  std::vector<double> xs_;
  std::vector<double> ys_;
  std::vector<double> y2s_;
  std::vector<Color> colors_;
  std::vector<std::string> labels_;  // empty until a point has a label, then one per point
  Extent xExtent_;
  Extent yExtent_;
  std::function<void()> afterDraw_;
};

}  // namespace orlenta::chart
