#include "chart/widget/chart_painter.hpp"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <algorithm>
#include <iterator>
#include <cmath>
#include <vector>

#include "chart/widget/qt_conversions.hpp"

namespace orlenta::chart {

QFont toQFont(const Font& font) {
  QFont f(QString::fromStdString(font.family));
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize()))));
  f.setBold(font.bold);
  return f;
}

double QtTextMeasure::width(std::string_view text, const Font& font) const {
  return QFontMetricsF(toQFont(font))
      .horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

double QtTextMeasure::height(const Font& font) const { return QFontMetricsF(toQFont(font)).height(); }

namespace {

QRectF toQRect(const RectF& r) { return {r.left, r.top, r.width, r.height}; }

Qt::PenStyle toPenStyle(LineStyle style) {
  switch (style) {
    case LineStyle::Solid:
      return Qt::SolidLine;
    case LineStyle::Dash:
      return Qt::DashLine;
    case LineStyle::Dot:
      return Qt::DotLine;
    case LineStyle::DashDot:
      return Qt::DashDotLine;
  }
  return Qt::SolidLine;
}

void drawBevel(QPainter& p, QRectF r, Bevel bevel, const PaintOptions& o) {
  if (bevel == Bevel::None) return;
  const QColor topLeft = bevel == Bevel::Raised ? o.light : o.shadow;
  const QColor bottomRight = bevel == Bevel::Raised ? o.shadow : o.light;
  p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), topLeft);
  p.fillRect(QRectF(r.left(), r.top(), 1, r.height()), topLeft);
  p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), bottomRight);
  p.fillRect(QRectF(r.right() - 1, r.top(), 1, r.height()), bottomRight);
}

// Width of one device pixel column in chart coordinates.
double columnWidth(const QPainter& p) {
  const double dpr = p.device() != nullptr ? p.device()->devicePixelRatioF() : 1.0;
  const double scale = std::hypot(p.worldTransform().m11(), p.worldTransform().m12());
  const double devicePixels = dpr * (scale > 0.0 ? scale : 1.0);
  return 1.0 / devicePixels;
}

// Index range [first, last] of the points to draw: those in the x range plus one neighbour each side.
std::pair<std::size_t, std::size_t> drawnIndexes(std::span<const double> xs, Range r) {
  const auto lo = std::lower_bound(xs.begin(), xs.end(), r.min, [](double x, double v) { return x < v; });
  const auto hi = std::partition_point(xs.begin(), xs.end(), [&](double x) { return x <= r.max; });
  std::size_t first = static_cast<std::size_t>(lo - xs.begin());
  std::size_t end = static_cast<std::size_t>(hi - xs.begin());
  if (first > 0) --first;
  if (end < xs.size() && std::isfinite(xs[end])) ++end;
  return {first, end};
}

// A line through the points, reduced per device column to the segment that joins it to the
// previous column and one vertical stroke from its lowest to its highest point: the pixels are
// those of every segment drawn. x ascending lets each column be gathered in value space.
void drawFastLine(QPainter& p, const Series& s, const ScreenMapping& mx, const ScreenMapping& my, Range xr) {
  const auto xs = s.xValues();
  const auto ys = s.yValues();
  const auto [first, end] = drawnIndexes(xs, xr);
  const double column = columnWidth(p);
  const bool columns = mx.pixelsPerValue > 0.0 && std::isfinite(mx.pixelsPerValue);
  std::vector<QLineF> lines;
  lines.reserve(8192);

  bool joined = false;  // the previous column's last point joins the next column's first
  QPointF previous;
  std::size_t i = first;
  while (i < end) {
    const double x = xs[i];
    const double y = ys[i];
    ++i;
    if (!std::isfinite(x) || !std::isfinite(y)) {
      joined = false;
      continue;
    }
    const double sx = mx(x);
    // The first x value of the next device column.
    const double edge = columns
                            ? mx.valueMin + ((std::floor(sx / column) + 1.0) * column - mx.start) / mx.pixelsPerValue
                            : std::numeric_limits<double>::infinity();
    double low = y, high = y, lastX = x, lastY = y;
    while (i < end && xs[i] < edge) {
      const double v = ys[i];
      if (!std::isfinite(v)) break;
      low = std::min(low, v);
      high = std::max(high, v);
      lastX = xs[i];
      lastY = v;
      ++i;
    }
    const QPointF start(sx, my(y));
    if (joined) lines.emplace_back(previous, start);
    if (high > low || !joined) lines.emplace_back(sx, my(low), sx, my(high));
    previous = QPointF(mx(lastX), my(lastY));
    joined = true;
  }
  if (!lines.empty()) p.drawLines(lines.data(), static_cast<int>(lines.size()));
}

void drawBars(QPainter& p, const Series& s, const ScreenMapping& mx, const ScreenMapping& my, Range xr) {
  const auto xs = s.xValues();
  const auto ys = s.yValues();
  double step = std::numeric_limits<double>::infinity();
  for (std::size_t i = 1; i < xs.size(); ++i) {
    const double d = xs[i] - xs[i - 1];
    if (std::isfinite(d) && d > 0.0) step = std::min(step, d);
  }
  if (!std::isfinite(step)) step = 1.0;
  const double width = std::abs(step * mx.pixelsPerValue) * s.barWidthPercent() / 100.0;
  const auto [first, end] = drawnIndexes(xs, xr);
  const double base = my(0.0);
  p.setPen(Qt::NoPen);
  for (std::size_t i = first; i < end; ++i) {
    if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) continue;
    const double px = mx(xs[i]);
    const double py = my(ys[i]);
    p.fillRect(QRectF(px - width / 2.0, std::min(py, base), width, std::abs(py - base)), toQColor(s.pointColor(i)));
  }
}

void drawBand(QPainter& p, const Series& s, const ScreenMapping& mx, const ScreenMapping& my, Range xr) {
  const auto xs = s.xValues();
  const auto lows = s.yValues();
  const auto highs = s.y2Values();
  const auto [first, end] = drawnIndexes(xs, xr);
  p.setPen(Qt::NoPen);
  p.setBrush(toQColor(s.color()));
  QPolygonF upper;
  QPolygonF lower;
  auto flush = [&]() {
    if (upper.size() >= 2) {
      QPolygonF polygon = upper;
      std::ranges::reverse_copy(lower, std::back_inserter(polygon));
      p.drawPolygon(polygon);
    }
    upper.clear();
    lower.clear();
  };
  for (std::size_t i = first; i < end; ++i) {
    if (!std::isfinite(xs[i]) || !std::isfinite(lows[i]) || !std::isfinite(highs[i])) {
      flush();
      continue;
    }
    const double px = mx(xs[i]);
    upper.push_back({px, my(highs[i])});
    lower.push_back({px, my(lows[i])});
  }
  flush();
}

void drawSeries(QPainter& p, const Chart& chart, const Series& s) {
  const RectF plot = chart.plotRect();
  const Range band = chart.axisSpan(s.verticalAxis());
  const Range hspan = chart.axisSpan(s.horizontalAxis());
  p.save();
  // One pixel of slack keeps lines on the band's edges whole.
  p.setClipRect(QRectF(hspan.min - 1.0, band.min - 1.0, hspan.max - hspan.min + 2.0, band.max - band.min + 2.0)
                    .intersected(QRectF(plot.left - 1.0, plot.top - 1.0, plot.width + 2.0, plot.height + 2.0)));
  const ScreenMapping mx = chart.screenMapping(s.horizontalAxis());
  const ScreenMapping my = chart.screenMapping(s.verticalAxis());
  Range xr = chart.axisRange(s.horizontalAxis());
  if (!(xr.max - xr.min > 0.0)) xr = {xr.min - 1.0, xr.max + 1.0};
  switch (s.kind()) {
    case SeriesKind::FastLine: {
      // Dense lines are aliased, so the reduced polyline covers exactly the pixels of every
      // segment; lines of fewer points than device columns are smoothed.
      const double columns = std::abs(hspan.max - hspan.min) / columnWidth(p);
      const long visible = chart.lastVisibleIndex(s) - chart.firstVisibleIndex(s) + 1;
      p.setRenderHint(QPainter::Antialiasing, static_cast<double>(visible) * 2.0 < columns);
      // One logical pixel wide; on a plain 1:1 device the toolkit's fast one-pixel lines.
      QPen pen(toQColor(s.color()), 1.0);
      if (std::abs(columnWidth(p) - 1.0) < 1e-9) pen = QPen(toQColor(s.color()), 0.0);
      pen.setCapStyle(Qt::SquareCap);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      drawFastLine(p, s, mx, my, xr);
      break;
    }
    case SeriesKind::Bar:
      drawBars(p, s, mx, my, xr);
      break;
    case SeriesKind::Band:
      drawBand(p, s, mx, my, xr);
      break;
  }
  p.restore();
}

// The position of an axis's line across the plotting rectangle.
double axisLinePosition(const Chart& chart, AxisId id) {
  const RectF plot = chart.plotRect();
  if (id == rightAxisId) return plot.right();
  if (id == topAxisId) return plot.top;
  if (id == bottomAxisId) return plot.bottom();
  return plot.left;
}

void drawGrid(QPainter& p, const Chart& chart, AxisId id, const std::vector<AxisLabel>& labels) {
  const Axis& a = chart.axis(id);
  if (!a.grid().visible) return;
  const RectF plot = chart.plotRect();
  QPen pen(toQColor(a.grid().color), 0.0, toPenStyle(a.grid().style));
  pen.setCosmetic(true);
  p.setPen(pen);
  for (const auto& l : labels) {
    if (a.horizontal()) {
      p.drawLine(QPointF(l.position, plot.top), QPointF(l.position, plot.bottom()));
    } else {
      p.drawLine(QPointF(plot.left, l.position), QPointF(plot.right(), l.position));
    }
  }
}

void drawAxis(QPainter& p, const Chart& chart, AxisId id, const std::vector<AxisLabel>& labels) {
  const Axis& a = chart.axis(id);
  const Range span = chart.axisSpan(id);
  const double at = axisLinePosition(chart, id);
  // Outwards: left for left-side axes, right for the right one, down for the bottom, up for the top.
  const double out = (id == rightAxisId || id == bottomAxisId) ? 1.0 : -1.0;
  QPen line(Qt::black, 1.0);
  p.setPen(line);
  auto segment = [&](double along0, double across0, double along1, double across1) {
    if (a.horizontal()) {
      p.drawLine(QPointF(along0, across0), QPointF(along1, across1));
    } else {
      p.drawLine(QPointF(across0, along0), QPointF(across1, along1));
    }
  };
  segment(span.min, at, span.max, at);

  p.setPen(QPen(Qt::black, a.ticks().width));
  for (const auto& l : labels) segment(l.position, at, l.position, at + out * a.ticks().length);
  if (a.minorTicks().count > 0 && labels.size() >= 2) {
    p.setPen(QPen(Qt::black, 1.0));
    const double stepPos = labels[1].position - labels[0].position;
    const int n = a.minorTicks().count;
    // From one step before the first label to one after the last, inside the axis.
    for (std::size_t k = 0; k <= labels.size(); ++k) {
      const double base = k == 0 ? labels[0].position - stepPos : labels[k - 1].position;
      for (int m = 1; m <= n; ++m) {
        const double pos = base + stepPos * m / (n + 1);
        if (pos < std::min(span.min, span.max) || pos > std::max(span.min, span.max)) continue;
        segment(pos, at, pos, at + out * a.minorTicks().length);
      }
    }
  }

  p.setFont(toQFont(a.labelFont()));
  p.setPen(toQColor(a.labelFont().color));
  const double gap = a.ticks().length + 2.0;
  constexpr double big = 10000.0;
  for (const auto& l : labels) {
    const QString text = QString::fromStdString(l.text);
    if (a.horizontal()) {
      const QRectF box = id == bottomAxisId ? QRectF(l.position - big / 2, at + gap, big, big)
                                            : QRectF(l.position - big / 2, at - gap - big, big, big);
      p.drawText(box, Qt::AlignHCenter | (id == bottomAxisId ? Qt::AlignTop : Qt::AlignBottom), text);
    } else {
      const QRectF box = id == rightAxisId ? QRectF(at + gap, l.position - big / 2, big, big)
                                           : QRectF(at - gap - big, l.position - big / 2, big, big);
      p.drawText(box, Qt::AlignVCenter | (id == rightAxisId ? Qt::AlignLeft : Qt::AlignRight), text);
    }
  }
}

void drawTitle(QPainter& p, const Chart& chart, const QtTextMeasure& measure) {
  const TitleSettings& t = chart.title();
  if (!t.visible) return;
  p.setFont(toQFont(t.font));
  p.setPen(toQColor(t.font.color));
  const RectF r = chart.titleRect();
  const double lineHeight = measure.height(t.font);
  const Qt::Alignment align = t.alignment == Alignment::Left    ? Qt::AlignLeft
                              : t.alignment == Alignment::Right ? Qt::AlignRight
                                                                : Qt::AlignHCenter;
  double y = r.top;
  for (const auto& lineText : t.lines) {
    p.drawText(QRectF(r.left, y, r.width, lineHeight), align | Qt::AlignVCenter, QString::fromStdString(lineText));
    y += lineHeight;
  }
}

}  // namespace

void paintChart(QPainter& painter, Chart& chart, QSizeF size, const PaintOptions& options) {
  const QtTextMeasure measure;
  chart.layout({size.width(), size.height()}, measure);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);

  const QRectF whole(0, 0, size.width(), size.height());
  painter.fillRect(whole, toQColor(chart.color()));
  const FrameSettings& frame = chart.frame();
  drawBevel(painter, whole, frame.outer, options);
  const double innerInset = (frame.outer == Bevel::None ? 0.0 : 1.0) + frame.borderWidth;
  drawBevel(painter, whole.adjusted(innerInset, innerInset, -innerInset, -innerInset), frame.inner, options);

  const RectF plot = chart.plotRect();
  if (chart.backColor()) painter.fillRect(toQRect(plot), toQColor(*chart.backColor()));

  std::vector<std::pair<AxisId, std::vector<AxisLabel>>> drawn;
  for (int i = 0; i < chart.axisCount(); ++i) {
    const AxisId id{i};
    if (chart.axisDrawn(id)) drawn.emplace_back(id, chart.axisLabels(id, measure));
  }
  for (const auto& [id, labels] : drawn) drawGrid(painter, chart, id, labels);

  painter.setRenderHint(QPainter::Antialiasing, true);
  for (std::size_t i = 0; i < chart.seriesCount(); ++i) {
    drawSeries(painter, chart, chart.series(i));
  }
  painter.setRenderHint(QPainter::Antialiasing, false);

  for (const auto& [id, labels] : drawn) drawAxis(painter, chart, id, labels);
  drawTitle(painter, chart, measure);
  painter.restore();

  for (std::size_t i = 0; i < chart.seriesCount(); ++i) chart.series(i).notifyDrawn();
}

QImage renderChart(Chart& chart, QSize size, qreal devicePixelRatio, const PaintOptions& options) {
  QImage image(size * devicePixelRatio, QImage::Format_RGB32);
  image.setDevicePixelRatio(devicePixelRatio);
  image.fill(Qt::white);
  QPainter painter(&image);
  paintChart(painter, chart, QSizeF(size), options);
  return image;
}

}  // namespace orlenta::chart
