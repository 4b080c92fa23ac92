#include "chart/model/chart.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "toolkit/text/number_format.hpp"

namespace orlenta::chart {

namespace {

// Last day of year 9999 as a day serial.
constexpr double lastDateSerial = 2958465.0;

Range widened(Range r) {
  if (r.max - r.min > 0.0) return r;
  return {r.min - 1.0, r.max + 1.0};
}

double bevelWidth(Bevel b) { return b == Bevel::None ? 0.0 : 1.0; }

// Smallest distance between two successive finite x values (1 with fewer than two).
double smallestStep(const Series& s) {
  double step = std::numeric_limits<double>::infinity();
  const auto xs = s.xValues();
  for (std::size_t i = 1; i < xs.size(); ++i) {
    const double d = xs[i] - xs[i - 1];
    if (std::isfinite(d) && d > 0.0) step = std::min(step, d);
  }
  return std::isfinite(step) ? step : 1.0;
}

}  // namespace

Chart::Chart() {
  axes_.emplace_back(leftAxisId, false);
  axes_.emplace_back(rightAxisId, false);
  axes_.emplace_back(topAxisId, true);
  axes_.emplace_back(bottomAxisId, true);
}

Axis& Chart::axis(AxisId id) {
  if (id.value < 0 || id.value >= axisCount()) throw std::out_of_range("No chart axis " + std::to_string(id.value));
  return axes_[static_cast<std::size_t>(id.value)];
}

const Axis& Chart::axis(AxisId id) const {
  if (id.value < 0 || id.value >= axisCount()) throw std::out_of_range("No chart axis " + std::to_string(id.value));
  return axes_[static_cast<std::size_t>(id.value)];
}

AxisId Chart::addVerticalAxis() {
  const AxisId id{axisCount()};
  axes_.emplace_back(id, false);
  if (zoomed_) beforeZoom_.push_back({true, {}});
  return id;
}

Series& Chart::addSeries(std::string name, SeriesKind kind, Color color) {
  return series_.emplace_back(std::move(name), kind, color);
}

Series& Chart::series(std::size_t i) {
  if (i >= series_.size()) throw std::out_of_range("No chart series " + std::to_string(i));
  return series_[i];
}

const Series& Chart::series(std::size_t i) const {
  if (i >= series_.size()) throw std::out_of_range("No chart series " + std::to_string(i));
  return series_[i];
}

Series* Chart::findSeries(const std::string& name) {
  for (auto& s : series_) {
    if (s.name() == name) return &s;
  }
  return nullptr;
}

bool Chart::axisUsed(AxisId id) const {
  return std::any_of(series_.begin(), series_.end(),
                     [&](const Series& s) { return s.verticalAxis() == id || s.horizontalAxis() == id; });
}

bool Chart::axisDrawn(AxisId id) const {
  const Axis& a = axis(id);
  if (!a.visible()) return false;
  if (id == leftAxisId || id == bottomAxisId) return true;
  return axisUsed(id);
}

Range Chart::automaticRange(AxisId id) const {
  const bool horizontal = axis(id).horizontal();
  Extent e;
  for (const auto& s : series_) {
    if (horizontal && s.horizontalAxis() == id) {
      Extent xe = s.xExtent();
      if (s.kind() == SeriesKind::Bar && !xe.empty()) {
        const double half = smallestStep(s) / 2.0;
        xe = {xe.min - half, xe.max + half};
      }
      e.include(xe);
    } else if (!horizontal && s.verticalAxis() == id) {
      e.include(s.yExtent());
      if (s.kind() == SeriesKind::Bar && !s.yExtent().empty()) e.include(0.0);
    }
  }
  if (e.empty()) return {0.0, 0.0};
  return {e.min, e.max};
}

Range Chart::axisRange(AxisId id) const {
  const Axis& a = axis(id);
  return a.automatic() ? automaticRange(id) : a.setRangeValue();
}

bool Chart::axisShowsDateTime(AxisId id) const {
  if (!axis(id).horizontal()) return false;
  const Series* first = nullptr;
  for (const auto& s : series_) {
    if (s.horizontalAxis() != id) continue;
    if (s.count() > 0) return s.xIsDateTime();
    if (first == nullptr) first = &s;
  }
  return first != nullptr && first->xIsDateTime();
}

std::string Chart::labelText(AxisId id, double value) const {
  const Axis& a = axis(id);
  if (!std::isfinite(value)) return {};
  if (axisShowsDateTime(id)) {
    // The whole last day counts, its time of day included.
    if (value < 0.0 || value >= lastDateSerial + 1.0) return {};
    const std::string& format = a.dateTimeFormat().empty() ? textSettings_.shortDateFormat : a.dateTimeFormat();
    return text::formatDate(format, value);
  }
  return text::formatPicture(a.valueFormat(), value, textSettings_);
}

void Chart::layout(SizeF size, const TextMeasure& measure) {
  size_ = size;
  const double inset = bevelWidth(frame_.outer) + frame_.borderWidth + bevelWidth(frame_.inner);
  const double w = std::max(0.0, size.width - 2.0 * inset);
  const double h = std::max(0.0, size.height - 2.0 * inset);
  double left = inset + w * margins_.left / 100.0;
  double right = inset + w - w * margins_.right / 100.0;
  double top = inset + h * margins_.top / 100.0;
  double bottom = inset + h - h * margins_.bottom / 100.0;

  panelRect_ = {inset, inset, w, h};
  titleRect_ = {left, top, std::max(0.0, right - left), 0.0};
  if (title_.visible && !title_.lines.empty()) {
    titleRect_.height = static_cast<double>(title_.lines.size()) * measure.height(title_.font);
    top += titleRect_.height + 4.0;
  }
  double leftSpace = 0.0;
  double rightSpace = 0.0;
  double labelHalf = 0.0;
  for (const auto& a : axes_) {
    if (!axisDrawn(a.id())) continue;
    const double tick = a.ticks().length + 3.0;
    const double textHeight = a.labelsVisible() ? measure.height(a.labelFont()) : 0.0;
    if (a.horizontal()) {
      if (a.id() == bottomAxisId) bottom -= textHeight + tick;
      if (a.id() == topAxisId) top += textHeight + tick;
      continue;
    }
    double widest = 0.0;
    if (a.labelsVisible()) {
      const Range r = widened(axisRange(a.id()));
      for (double v : {r.min, r.max, (r.min + r.max) / 2.0}) {
        widest = std::max(widest, measure.width(labelText(a.id(), v), a.labelFont()));
      }
      labelHalf = std::max(labelHalf, textHeight / 2.0);
    }
    double& space = a.id() == rightAxisId ? rightSpace : leftSpace;
    space = std::max(space, widest + tick);
  }
  left += leftSpace;
  right -= rightSpace;
  top += labelHalf;
  plotRect_ = {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

Range Chart::axisSpan(AxisId id) const {
  const Axis& a = axis(id);
  if (a.horizontal()) {
    return {plotRect_.left + plotRect_.width * a.startPercent() / 100.0,
            plotRect_.left + plotRect_.width * a.endPercent() / 100.0};
  }
  return {plotRect_.top + plotRect_.height * a.startPercent() / 100.0,
          plotRect_.top + plotRect_.height * a.endPercent() / 100.0};
}

ScreenMapping Chart::screenMapping(AxisId id) const {
  const Range r = widened(axisRange(id));
  const Range span = axisSpan(id);
  const double scale = (span.max - span.min) / (r.max - r.min);
  if (axis(id).horizontal()) return {r.min, span.min, scale};
  return {r.min, span.max, -scale};
}

double Chart::valueToScreen(AxisId id, double value) const { return screenMapping(id)(value); }

double Chart::screenToValue(AxisId id, double position) const {
  const Range r = widened(axisRange(id));
  const Range span = axisSpan(id);
  const double length = span.max - span.min;
  if (!(length > 0.0)) return r.min;
  const double t = axis(id).horizontal() ? (position - span.min) / length : (span.max - position) / length;
  return r.min + t * (r.max - r.min);
}

long Chart::firstVisibleIndex(const Series& series) const {
  const Range r = widened(axisRange(series.horizontalAxis()));
  const auto xs = series.xValues();
  const auto it = std::lower_bound(xs.begin(), xs.end(), r.min, [](double x, double v) { return x < v; });
  if (it == xs.end() || !(*it <= r.max)) return -1;
  return static_cast<long>(it - xs.begin());
}

long Chart::lastVisibleIndex(const Series& series) const {
  const Range r = widened(axisRange(series.horizontalAxis()));
  const auto xs = series.xValues();
  // NaN x sort last and are never visible.
  const auto end = std::partition_point(xs.begin(), xs.end(), [&](double x) { return x <= r.max; });
  if (end == xs.begin()) return -1;
  const auto last = end - 1;
  if (!(*last >= r.min)) return -1;
  return static_cast<long>(last - xs.begin());
}

}  // namespace orlenta::chart
