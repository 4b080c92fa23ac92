// The chart model: series, axes, title, margins, frame, back colour, zoom, and the conversions
// between values and chart coordinates. No toolkit: the widget in chart/widget paints it.
//
// Overview for users of the chart:
//   Chart chart;
//   Series& obsy = chart.addSeries("OBSY", SeriesKind::FastLine, colors::black);
//   obsy.setXDateTime(true);
//   obsy.add(x, y, "", colors::black);           // x ascending; count(), x(i), y(i) from index 0
//   AxisId band = chart.addVerticalAxis();        // an extra vertical axis (the lower band)
//   chart.axis(band).setPositions(72, 100);        // percent of the plotting height, from its top
//   chart.left().setPositions(0, 68);
//   chart.title().lines = {"RSI Length : 9"};
//   chart.layout({w, h}, measure);                // done by the widget before each paint
//   chart.screenToValue(obsy.horizontalAxis(), mouseX);   // and valueToScreen, plotRect()
//   chart.labelText(bottomAxisId, value);         // "M/d/yy" date or the value picture
//   chart.zoomPercent(115); chart.undoZoom();     // and zoomRect / zoomFrames for the mouse
//   chart.lastVisibleIndex(obsy);                 // -1 when no point lies in the horizontal range
// Bars over a category axis: SeriesKind::Bar with AxisLabelStyle::PointLabels on the bottom
// axis; a shaded band between two lines: SeriesKind::Band with addRange(x, low, high).
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "chart/model/axis.hpp"
#include "chart/model/axis_id.hpp"
#include "chart/model/color.hpp"
#include "chart/model/geometry.hpp"
#include "chart/model/series.hpp"
#include "chart/model/text_measure.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::chart {

struct TitleSettings {
  bool visible = true;
  std::vector<std::string> lines{std::string{}};
  Alignment alignment = Alignment::Center;
  Font font{};
};

// In percent of the chart's width (left, right) and height (top, bottom), inside the frame.
struct Margins {
  double left = 3.0;
  double top = 4.0;
  double right = 3.0;
  double bottom = 4.0;
};

enum class Bevel { None, Raised, Lowered };

struct FrameSettings {
  Bevel inner = Bevel::None;
  Bevel outer = Bevel::Raised;
  double borderWidth = 1.0;  // the band of chart colour between the two bevels
};

struct ZoomSettings {
  bool mouseEnabled = true;  // zoom by dragging the mouse
  bool animated = false;
  int steps = 8;                // frames of an animated zoom
  double minimumPixels = 16.0;  // smaller drags zoom nothing
};

// screen = start + (value - valueMin) * pixelsPerValue along an axis (negative for vertical axes).
struct ScreenMapping {
  double valueMin = 0.0;
  double start = 0.0;
  double pixelsPerValue = 1.0;
  [[nodiscard]] double operator()(double value) const { return start + (value - valueMin) * pixelsPerValue; }
};

// One axis's range in a zoom frame.
struct AxisRange {
  AxisId axis;
  Range range;
};
using RangeSet = std::vector<AxisRange>;

enum class DragAction { None, Zoom, UndoZoom };

// A label of an axis: its value, its position along the axis in chart coordinates, its text.
struct AxisLabel {
  double value = 0.0;
  double position = 0.0;
  std::string text;
};

class Chart {
 public:
  Chart();
  Chart(const Chart&) = delete;
  Chart& operator=(const Chart&) = delete;

  // Axes. References stay valid for the chart's life.
  Axis& left() { return axis(leftAxisId); }
  Axis& right() { return axis(rightAxisId); }
  Axis& top() { return axis(topAxisId); }
  Axis& bottom() { return axis(bottomAxisId); }
  Axis& axis(AxisId id);
  [[nodiscard]] const Axis& axis(AxisId id) const;
  // A new vertical axis on the left edge, with the defaults of every axis.
  AxisId addVerticalAxis();
  [[nodiscard]] int axisCount() const { return static_cast<int>(axes_.size()); }

  // Series, in drawing order. References stay valid for the chart's life.
  Series& addSeries(std::string name, SeriesKind kind, Color color);
  [[nodiscard]] std::size_t seriesCount() const { return series_.size(); }
  Series& series(std::size_t i);
  [[nodiscard]] const Series& series(std::size_t i) const;
  Series* findSeries(const std::string& name);

  TitleSettings& title() { return title_; }
  [[nodiscard]] const TitleSettings& title() const { return title_; }
  Margins& margins() { return margins_; }
  [[nodiscard]] const Margins& margins() const { return margins_; }
  FrameSettings& frame() { return frame_; }
  [[nodiscard]] const FrameSettings& frame() const { return frame_; }
  ZoomSettings& zoomSettings() { return zoom_; }
  [[nodiscard]] const ZoomSettings& zoomSettings() const { return zoom_; }

  // The colour of the chart's panel, and the back colour of the plotting area (none: the panel shows).
  [[nodiscard]] Color color() const { return color_; }
  void setColor(Color color) { color_ = color; }
  [[nodiscard]] std::optional<Color> backColor() const { return backColor_; }
  void setBackColor(std::optional<Color> color) { backColor_ = color; }

  // Separators and short date format of the labels.
  [[nodiscard]] const text::LocaleSettings& textSettings() const { return textSettings_; }
  void setTextSettings(text::LocaleSettings settings) { textSettings_ = std::move(settings); }

  // Ranges. An automatic range spans the finite values of the series on the axis (bars add 0 and
  // half a category at each end); with no value it is [0, 0]. An empty width ([v, v]) is widened
  // to [v - 1, v + 1] for drawing and conversions.
  [[nodiscard]] Range axisRange(AxisId id) const;
  [[nodiscard]] Range automaticRange(AxisId id) const;
  [[nodiscard]] bool axisUsed(AxisId id) const;
  // Left and bottom: while visible; others: while visible and used by a series.
  [[nodiscard]] bool axisDrawn(AxisId id) const;
  // A horizontal axis shows dates when the first series on it (the first holding points, if any) has date x.
  [[nodiscard]] bool axisShowsDateTime(AxisId id) const;
  // The label of a value: a date (empty when not finite or outside 0 .. 2,958,465, the last day of
  // year 9999) or the value through the value format ("" for non-finite values).
  [[nodiscard]] std::string labelText(AxisId id, double value) const;

  // Lays the chart out in a rectangle of the given size; the conversions use the latest layout.
  void layout(SizeF size, const TextMeasure& measure);
  [[nodiscard]] SizeF size() const { return size_; }
  [[nodiscard]] RectF plotRect() const { return plotRect_; }
  // Inside the frame; and where the title lines go.
  [[nodiscard]] RectF panelRect() const { return panelRect_; }
  [[nodiscard]] RectF titleRect() const { return titleRect_; }
  // The part of the plotting rectangle an axis covers: [top, bottom] or [left, right].
  [[nodiscard]] Range axisSpan(AxisId id) const;
  [[nodiscard]] double valueToScreen(AxisId id, double value) const;
  [[nodiscard]] double screenToValue(AxisId id, double position) const;
  [[nodiscard]] ScreenMapping screenMapping(AxisId id) const;
  // Labels of an axis for the latest layout, ascending, none overlapping another.
  [[nodiscard]] std::vector<AxisLabel> axisLabels(AxisId id, const TextMeasure& measure) const;

  // Indexes of the first and last points whose x lies in the horizontal axis's range; -1 when none.
  [[nodiscard]] long firstVisibleIndex(const Series& series) const;
  [[nodiscard]] long lastVisibleIndex(const Series& series) const;

  // Zoom. A drag to the lower right zooms to its rectangle; one to the upper left undoes the zoom.
  [[nodiscard]] DragAction dragAction(PointF from, PointF to) const;
  // Every axis to the values under the rectangle.
  void zoomRect(RectF rect);
  // The ranges of each frame of an animated zoom to the rectangle, the last being zoomRect's.
  [[nodiscard]] std::vector<RangeSet> zoomFrames(RectF rect) const;
  // Sets the ranges of a frame (remembering the ranges before the zoom for undoZoom).
  void applyRanges(const RangeSet& ranges);
  // The four standard axes: [a, b] becomes [a + d, b - d], d = (b - a)(percent - 100) / 100, from the
  // current (automatic ends recomputed) range. A result that is not a valid range leaves that axis.
  void zoomPercent(double percent);
  // Back to the ranges before the first zoom (automatic ones stay automatic).
  void undoZoom();
  [[nodiscard]] bool zoomed() const { return zoomed_; }

 private:
  [[nodiscard]] RangeSet targetRanges(RectF rect) const;
  void rememberBeforeZoom();

  std::deque<Axis> axes_;
  std::deque<Series> series_;
  TitleSettings title_;
  Margins margins_;
  FrameSettings frame_;
  ZoomSettings zoom_;
  Color color_ = colors::white;
  std::optional<Color> backColor_;
  text::LocaleSettings textSettings_;
  SizeF size_{};
  RectF plotRect_{};
  RectF panelRect_{};
  RectF titleRect_{};
  bool zoomed_ = false;
  struct SavedAxis {
    bool automatic;
    Range range;
  };
  std::vector<SavedAxis> beforeZoom_;
};

}  // namespace orlenta::chart
