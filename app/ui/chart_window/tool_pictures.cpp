#include "app/ui/chart_window/tool_pictures.hpp"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace orlenta::app::ui {
namespace {

// Draws one picture in a square of side 1 (the painter is scaled to the target).
void drawPicture(QPainter& p, ToolPicture picture, bool enabled) {
  const QColor ink = enabled ? QColor(40, 40, 40) : QColor(150, 150, 150);
  const QColor accent = enabled ? QColor(0, 110, 200) : QColor(170, 170, 170);
  const QColor green = enabled ? QColor(30, 140, 60) : QColor(170, 170, 170);
  const QColor red = enabled ? QColor(200, 40, 40) : QColor(170, 170, 170);
  auto pen = [&](const QColor& c, double w) {
    QPen q(c, w);
    q.setCapStyle(Qt::RoundCap);
    q.setJoinStyle(Qt::RoundJoin);
    return q;
  };
  switch (picture) {
    case ToolPicture::sendToSheet: {
      // A small sheet with grid lines and an arrow pointing into it.
      p.setPen(pen(ink, 0.05));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(0.38, 0.14, 0.52, 0.72));
      p.setPen(pen(green, 0.035));
      for (double y : {0.32, 0.5, 0.68}) p.drawLine(QPointF(0.38, y), QPointF(0.9, y));
      p.drawLine(QPointF(0.56, 0.14), QPointF(0.56, 0.86));
      p.setPen(pen(accent, 0.09));
      p.drawLine(QPointF(0.08, 0.5), QPointF(0.44, 0.5));
      p.drawLine(QPointF(0.32, 0.36), QPointF(0.46, 0.5));
      p.drawLine(QPointF(0.32, 0.64), QPointF(0.46, 0.5));
      break;
    }
    case ToolPicture::resetGraph: {
      // A circular arrow.
      p.setPen(pen(accent, 0.09));
      p.setBrush(Qt::NoBrush);
      p.drawArc(QRectF(0.18, 0.18, 0.64, 0.64), 100 * 16, 280 * 16);
      QPainterPath head;
      head.moveTo(0.44, 0.04);
      head.lineTo(0.62, 0.18);
      head.lineTo(0.44, 0.32);
      head.closeSubpath();
      p.setPen(Qt::NoPen);
      p.setBrush(accent);
      p.drawPath(head);
      break;
    }
    case ToolPicture::zoomIn:
    case ToolPicture::zoomOut: {
      // A magnifying glass with a plus or a minus.
      p.setPen(pen(ink, 0.08));
      p.setBrush(QColor(225, 240, 255));
      p.drawEllipse(QRectF(0.1, 0.1, 0.56, 0.56));
      p.setPen(pen(ink, 0.13));
      p.drawLine(QPointF(0.62, 0.62), QPointF(0.88, 0.88));
      p.setPen(pen(accent, 0.08));
      p.drawLine(QPointF(0.25, 0.38), QPointF(0.51, 0.38));
      if (picture == ToolPicture::zoomIn) p.drawLine(QPointF(0.38, 0.25), QPointF(0.38, 0.51));
      break;
    }
    case ToolPicture::graphColors: {
      // Three overlapping colour discs.
      p.setPen(pen(ink, 0.03));
      const QColor discs[] = {enabled ? QColor(230, 60, 60, 220) : QColor(180, 180, 180),
                              enabled ? QColor(60, 180, 80, 220) : QColor(160, 160, 160),
                              enabled ? QColor(60, 110, 230, 220) : QColor(140, 140, 140)};
      const QPointF centres[] = {{0.36, 0.36}, {0.64, 0.36}, {0.5, 0.62}};
      for (int i = 0; i < 3; ++i) {
        p.setBrush(discs[i]);
        p.drawEllipse(centres[i], 0.24, 0.24);
      }
      break;
    }
    case ToolPicture::exitWindow: {
      // A door frame and an arrow leaving it.
      p.setPen(pen(ink, 0.07));
      p.setBrush(Qt::NoBrush);
      p.drawPolyline(QPolygonF({{0.55, 0.28}, {0.55, 0.1}, {0.14, 0.1}, {0.14, 0.9}, {0.55, 0.9}, {0.55, 0.72}}));
      p.setPen(pen(red, 0.09));
      p.drawLine(QPointF(0.36, 0.5), QPointF(0.9, 0.5));
      p.drawLine(QPointF(0.74, 0.34), QPointF(0.9, 0.5));
      p.drawLine(QPointF(0.74, 0.66), QPointF(0.9, 0.5));
      break;
    }
    case ToolPicture::windowIcon: {
      // A line chart in a frame.
      p.setPen(pen(ink, 0.05));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(0.06, 0.06, 0.88, 0.88));
      p.setPen(pen(accent, 0.08));
      p.drawPolyline(QPolygonF({{0.14, 0.74}, {0.34, 0.5}, {0.5, 0.62}, {0.68, 0.3}, {0.86, 0.4}}));
      p.setPen(pen(red, 0.05));
      p.drawPolyline(QPolygonF({{0.14, 0.66}, {0.34, 0.6}, {0.5, 0.52}, {0.68, 0.44}, {0.86, 0.36}}));
      break;
    }
  }
}

class PictureEngine final : public QIconEngine {
 public:
  explicit PictureEngine(ToolPicture picture) : picture_(picture) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    const int side = std::min(rect.width(), rect.height());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0);
    painter->scale(side, side);
    drawPicture(*painter, picture_, mode != QIcon::Disabled);
    painter->restore();
  }

  // Called with the size in device pixels: the picture is drawn at that resolution.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap out(size);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return out;
  }

  [[nodiscard]] QIconEngine* clone() const override { return new PictureEngine(picture_); }

 private:
  ToolPicture picture_;
};

}  // namespace

QIcon toolPicture(ToolPicture picture) { return QIcon(new PictureEngine(picture)); }

}  // namespace orlenta::app::ui
