// Mouse zoom, animated zoom frames, percentage zoom and undoing the zoom.
#include <algorithm>
#include <cmath>

#include "chart/model/chart.hpp"

namespace orlenta::chart {

namespace {

bool validRange(Range r) { return std::isfinite(r.min) && std::isfinite(r.max) && r.min < r.max; }

}  // namespace

DragAction Chart::dragAction(PointF from, PointF to) const {
  if (to.x < from.x || to.y < from.y) return DragAction::UndoZoom;
  const double w = to.x - from.x;
  const double h = to.y - from.y;
  if (w > 0.0 && h > 0.0 && std::max(w, h) >= zoom_.minimumPixels) return DragAction::Zoom;
  return DragAction::None;
}

RangeSet Chart::targetRanges(RectF rect) const {
  RangeSet out;
  for (const auto& a : axes_) {
    const AxisId id = a.id();
    const Range r = a.horizontal() ? Range{screenToValue(id, rect.left), screenToValue(id, rect.right())}
                                   : Range{screenToValue(id, rect.bottom()), screenToValue(id, rect.top)};
    out.push_back({id, r});
  }
  return out;
}

std::vector<RangeSet> Chart::zoomFrames(RectF rect) const {
  const RangeSet target = targetRanges(rect);
  const int steps = zoom_.animated ? std::max(1, zoom_.steps) : 1;
  std::vector<RangeSet> frames;
  frames.reserve(static_cast<std::size_t>(steps));
  for (int k = 1; k <= steps; ++k) {
    RangeSet frame;
    const double t = static_cast<double>(k) / steps;
    for (const auto& [id, to] : target) {
      if (k == steps) {
        frame.push_back({id, to});
        continue;
      }
      Range from = axisRange(id);
      if (!(from.max - from.min > 0.0)) from = {from.min - 1.0, from.max + 1.0};
      frame.push_back({id, {from.min + (to.min - from.min) * t, from.max + (to.max - from.max) * t}});
    }
    frames.push_back(std::move(frame));
  }
  return frames;
}

void Chart::rememberBeforeZoom() {
  if (zoomed_) return;
  beforeZoom_.clear();
  for (const auto& a : axes_) beforeZoom_.push_back({a.automatic(), a.setRangeValue()});
  zoomed_ = true;
}

void Chart::applyRanges(const RangeSet& ranges) {
  rememberBeforeZoom();
  for (const auto& [id, r] : ranges) {
    if (validRange(r)) axis(id).setRange(r.min, r.max);
  }
}

void Chart::zoomRect(RectF rect) { applyRanges(targetRanges(rect)); }

void Chart::zoomPercent(double percent) {
  if (!std::isfinite(percent)) return;
  RangeSet ranges;
  for (const AxisId id : {leftAxisId, rightAxisId, topAxisId, bottomAxisId}) {
    const Range r = axisRange(id);
    const double d = (r.max - r.min) * (percent - 100.0) / 100.0;
    ranges.push_back({id, {r.min + d, r.max - d}});
  }
  applyRanges(ranges);
}

void Chart::undoZoom() {
  if (!zoomed_) return;
  for (std::size_t i = 0; i < axes_.size() && i < beforeZoom_.size(); ++i) {
    Axis& a = axes_[i];
    const SavedAxis& saved = beforeZoom_[i];
    if (saved.automatic) {
      a.setAutomatic();
    } else {
      a.setRange(saved.range.min, saved.range.max);
    }
  }
  zoomed_ = false;
}

}  // namespace orlenta::chart
