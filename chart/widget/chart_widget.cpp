#include "chart/widget/chart_widget.hpp"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/widget/qt_conversions.hpp"

namespace orlenta::chart {

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

PaintOptions ChartWidget::paintOptions() const {
  PaintOptions o;
  o.light = palette().color(QPalette::Light);
  o.shadow = palette().color(QPalette::Dark);
  return o;
}

void ChartWidget::renderImage() {
  const qreal dpr = devicePixelRatioF();
  const QSize logical = size().expandedTo(QSize(1, 1));
  if (image_.size() != logical * dpr || image_.devicePixelRatio() != dpr) {
    image_ = QImage(logical * dpr, QImage::Format_RGB32);
    image_.setDevicePixelRatio(dpr);
  }
  image_.fill(Qt::white);
  QPainter painter(&image_);
  paintChart(painter, chart_, QSizeF(logical), paintOptions());
  imageValid_ = true;
}

void ChartWidget::ensureImage() {
  const qreal dpr = devicePixelRatioF();
  if (!imageValid_ || image_.size() != size().expandedTo(QSize(1, 1)) * dpr) renderImage();
}

const QImage& ChartWidget::image() {
  ensureImage();
  return image_;
}

void ChartWidget::refresh() {
  renderImage();
  update();
}

QColor ChartWidget::backOrButtonFace() const {
  if (const auto back = chart_.backColor()) return toQColor(*back);
  return palette().color(QPalette::Button);
}

QColor ChartWidget::crosshairPenColor(Color crossColor) const {
  return toQColor(xorRgb(fromQColor(backOrButtonFace()), crossColor));
}


namespace {

// On/off runs of a pen style in pen widths, as the toolkit draws them.
std::vector<int> dashRuns(Qt::PenStyle style) {
  switch (style) {
    case Qt::DashLine:
      return {4, 2};
    case Qt::DotLine:
      return {1, 2};
    case Qt::DashDotLine:
      return {4, 2, 1, 2};
    case Qt::DashDotDotLine:
      return {4, 2, 1, 2, 1, 2};
    default:
      return {};
  }
}

// XORs a horizontal or vertical line of one logical pixel straight into the image's pixels
// (RGB only, so the image stays opaque). Returns false for a slanted line.
bool xorStraightLine(QImage& image, QLineF line, QRgb pen, Qt::PenStyle style) {
  const bool vertical = line.x1() == line.x2();
  if (!vertical && line.y1() != line.y2()) return false;
  const double dpr = image.devicePixelRatio();
  const int width = std::max(1, static_cast<int>(std::lround(dpr)));
  const int across = static_cast<int>(std::lround((vertical ? line.x1() : line.y1()) * dpr));
  int from =
      static_cast<int>(std::lround(std::min(vertical ? line.y1() : line.x1(), vertical ? line.y2() : line.x2()) * dpr));
  int to =
      static_cast<int>(std::lround(std::max(vertical ? line.y1() : line.x1(), vertical ? line.y2() : line.x2()) * dpr));
  const int limitAlong = vertical ? image.height() : image.width();
  const int limitAcross = vertical ? image.width() : image.height();
  from = std::max(from, 0);
  to = std::min(to, limitAlong - 1);
  const std::vector<int> runs = dashRuns(style);
  int period = 0;
  for (int r : runs) period += r * width;
  const QRgb mask = pen & 0x00FFFFFFu;
  for (int a = from; a <= to; ++a) {
    if (period > 0) {
      int offset = (a - from) % period;
      bool on = true;
      for (int r : runs) {
        if (offset < r * width) break;
        offset -= r * width;
        on = !on;
      }
      if (!on) continue;
    }
    for (int k = 0; k < width; ++k) {
      const int c = across + k;
      if (c < 0 || c >= limitAcross) continue;
      auto* px = reinterpret_cast<QRgb*>(image.scanLine(vertical ? a : c)) + (vertical ? c : a);
      *px ^= mask;
    }
  }
  return true;
}

}  // namespace

void ChartWidget::xorLines(std::span<const QLineF> lines, QColor pen, Qt::PenStyle style) {
  ensureImage();
  for (const QLineF& line : lines) {
    if (xorStraightLine(image_, line, pen.rgb(), style)) continue;
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen p(pen, 1.0, style);
    p.setCapStyle(Qt::FlatCap);
    painter.setPen(p);
    painter.drawLine(line);
  }
  for (const QLineF& line : lines) {
    update(QRectF(line.p1(), line.p2()).normalized().adjusted(-2, -2, 2, 2).toAlignedRect());
  }
}

void ChartWidget::drawCrosshair(int x, int y, Color crossColor, Qt::PenStyle style) {
  ensureImage();
  const RectF plot = chart_.plotRect();
  const QLineF lines[] = {QLineF(x, plot.top, x, plot.bottom()), QLineF(plot.left, y, plot.right(), y)};
  xorLines(lines, crosshairPenColor(crossColor), style);
}

void ChartWidget::zoomTo(QRectF rect) {
  ensureImage();
  const auto frames = chart_.zoomFrames({rect.left(), rect.top(), rect.width(), rect.height()});
  for (const auto& frame : frames) {
    chart_.applyRanges(frame);
    renderImage();
    repaint();
  }
}

void ChartWidget::zoomPercent(double percent) {
  chart_.zoomPercent(percent);
  refresh();
}

void ChartWidget::undoZoom() {
  chart_.undoZoom();
  refresh();
}

void ChartWidget::print(QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) return;
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  const QSizeF chartSize(std::max(1, width()), std::max(1, height()));
  const double scale = std::min(page.width() / chartSize.width(), page.height() / chartSize.height());
  painter.scale(scale, scale);
  paintChart(painter, chart_, chartSize, paintOptions());
  painter.end();
  // The printed layout used the same size: the on-screen conversions still hold.
}

void ChartWidget::printPreview(const QString& title, QWidget* parent) {
  QPrintPreviewDialog dialog(parent != nullptr ? parent : this);
  dialog.setWindowTitle(title);
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { print(*printer); });
  dialog.exec();
}

void ChartWidget::paintEvent(QPaintEvent* event) {
  ensureImage();
  QPainter painter(this);
  const QRect r = event->rect();
  const qreal dpr = image_.devicePixelRatio();
  painter.drawImage(r, image_, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
}

void ChartWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  imageValid_ = false;
  dragging_ = false;
}

void ChartWidget::xorDragRect() {
  const QRect r = QRect(dragFrom_, dragTo_).normalized();
  const QColor pen = crosshairPenColor(colors::black);
  // Each side once, corners included in one side only, so the second drawing restores them.
  const QLineF sides[] = {
      QLineF(r.left(), r.top(), r.right() - 1, r.top()), QLineF(r.right(), r.top(), r.right(), r.bottom() - 1),
      QLineF(r.right(), r.bottom(), r.left() + 1, r.bottom()), QLineF(r.left(), r.bottom(), r.left(), r.top() + 1)};
  xorLines(sides, pen);
}

void ChartWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (event->button() == Qt::LeftButton && chart_.zoomSettings().mouseEnabled &&
      chart_.plotRect().contains(pos.x(), pos.y())) {
    dragging_ = true;
    dragFrom_ = dragTo_ = pos;
    xorDragRect();
  }
  Q_EMIT mousePressed(pos, event->button(), event->modifiers());
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (dragging_) {
    xorDragRect();
    dragTo_ = pos;
    xorDragRect();
  }
  Q_EMIT mouseMoved(pos, event->buttons(), event->modifiers());
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (dragging_ && event->button() == Qt::LeftButton) {
    xorDragRect();
    dragging_ = false;
    switch (chart_.dragAction({double(dragFrom_.x()), double(dragFrom_.y())}, {double(pos.x()), double(pos.y())})) {
      case DragAction::Zoom:
        zoomTo(QRectF(QPointF(dragFrom_), QPointF(pos)));
        break;
      case DragAction::UndoZoom:
        undoZoom();
        break;
      case DragAction::None:
        break;
    }
  }
  Q_EMIT mouseReleased(pos, event->button(), event->modifiers());
}

}  // namespace orlenta::chart
