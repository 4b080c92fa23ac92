// The settings of one chart axis: where it sits, its range (automatic or set), how its labels are
// formatted and spaced, its grid and ticks.
#pragma once

#include <string>

#include "chart/model/axis_id.hpp"
#include "chart/model/color.hpp"
#include "chart/model/geometry.hpp"
#include "chart/model/text_measure.hpp"

namespace orlenta::chart {

enum class LineStyle { Solid, Dash, Dot, DashDot };

enum class AxisLabelStyle {
  Values,      // numbers through the value format, or dates through the date-time format
  PointLabels  // the labels of the points of the first series on the axis, at their x (categories)
};

struct GridSettings {
  bool visible = true;
  LineStyle style = LineStyle::Dot;
  Color color = colors::gray;
};

struct TickSettings {
  double length = 4.0;  // outwards, logical pixels
  double width = 1.0;
};

struct MinorTickSettings {
  int count = 3;  // between two labels
  double length = 2.0;
};

class Axis {
 public:
  Axis(AxisId id, bool horizontal) : id_(id), horizontal_(horizontal) {}

  [[nodiscard]] AxisId id() const { return id_; }
  [[nodiscard]] bool horizontal() const { return horizontal_; }

  // A top, right or extra axis is drawn only while visible and used by a series.
  [[nodiscard]] bool visible() const { return visible_; }
  void setVisible(bool visible) { visible_ = visible; }

  // Start and end of the axis in percent of the plotting rectangle's height (from its top) or
  // width (from its left).
  [[nodiscard]] double startPercent() const { return startPercent_; }
  [[nodiscard]] double endPercent() const { return endPercent_; }
  void setPositions(double startPercent, double endPercent);

  // An automatic axis spans the finite values of the series on it; a set range stays until
  // setAutomatic. setRange orders its ends; non-finite ends throw std::invalid_argument.
  [[nodiscard]] bool automatic() const { return automatic_; }
  [[nodiscard]] Range setRangeValue() const { return range_; }
  void setRange(double min, double max);
  void setAutomatic() { automatic_ = true; }

  // Picture of plain values ("####.00", "#,##0.###") and format of dates ("M/d/yy"; empty means
  // the short date format of the chart's text settings).
  [[nodiscard]] const std::string& valueFormat() const { return valueFormat_; }
  void setValueFormat(std::string format) { valueFormat_ = std::move(format); }
  [[nodiscard]] const std::string& dateTimeFormat() const { return dateTimeFormat_; }
  void setDateTimeFormat(std::string format) { dateTimeFormat_ = std::move(format); }

  [[nodiscard]] AxisLabelStyle labelStyle() const { return labelStyle_; }
  void setLabelStyle(AxisLabelStyle style) { labelStyle_ = style; }

  // Least free space between two labels in percent of a label's size.
  [[nodiscard]] double labelSeparation() const { return labelSeparation_; }
  void setLabelSeparation(double percent) { labelSeparation_ = percent; }
  // False: the first label sits on the axis minimum; true: labels sit on multiples of the step.
  [[nodiscard]] bool roundFirstLabel() const { return roundFirstLabel_; }
  void setRoundFirstLabel(bool round) { roundFirstLabel_ = round; }
  [[nodiscard]] bool labelsVisible() const { return labelsVisible_; }
  void setLabelsVisible(bool visible) { labelsVisible_ = visible; }

  [[nodiscard]] const Font& labelFont() const { return labelFont_; }
  void setLabelFont(Font font) { labelFont_ = std::move(font); }

  GridSettings& grid() { return grid_; }
  [[nodiscard]] const GridSettings& grid() const { return grid_; }
  TickSettings& ticks() { return ticks_; }
  [[nodiscard]] const TickSettings& ticks() const { return ticks_; }
  MinorTickSettings& minorTicks() { return minorTicks_; }
  [[nodiscard]] const MinorTickSettings& minorTicks() const { return minorTicks_; }

 private:
  AxisId id_;
  bool horizontal_;
  bool visible_ = true;
  double startPercent_ = 0.0;
  double endPercent_ = 100.0;
  bool automatic_ = true;
  Range range_{};
  std::string valueFormat_ = "#,##0.###";
  std::string dateTimeFormat_;
  AxisLabelStyle labelStyle_ = AxisLabelStyle::Values;
  double labelSeparation_ = 10.0;
  bool roundFirstLabel_ = true;
  bool labelsVisible_ = true;
  Font labelFont_{};
  GridSettings grid_{};
  TickSettings ticks_{};
  MinorTickSettings minorTicks_{};
};

}  // namespace orlenta::chart
