// The chart as a widget: paints its Chart model into a cached image, draws XOR lines (the
// crosshair, the zoom rectangle) on that image without repainting the chart, zooms by mouse
// drags, and prints.
//
//   ChartWidget w;  Chart& c = w.chart();   // configure series and axes on the model
//   w.refresh();                              // after changing the model: repaint (wipes XOR lines)
//   w.drawCrosshair(x, y, Color::fromBgr(0x00FFFF));  // the same call again erases it
//   w.zoomPercent(115); w.undoZoom();
//   w.print(printer); w.printPreview("Title", parent);
//   connect(&w, &ChartWidget::mouseMoved, ...)  // positions in chart coordinates
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <span>

#include "chart/model/chart.hpp"
#include "chart/widget/chart_painter.hpp"

class QPrinter;

namespace orlenta::chart {

class ChartWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ChartWidget(QWidget* parent = nullptr);

  Chart& chart() { return chart_; }
  [[nodiscard]] const Chart& chart() const { return chart_; }

  // Repaints the chart from the model at once (the after-drawing callbacks run).
  void refresh();

  // The back colour, or the button-face colour while none is set.
  [[nodiscard]] QColor backOrButtonFace() const;
  // The crosshair pen: backOrButtonFace() XOR crossColor.
  [[nodiscard]] QColor crosshairPenColor(Color crossColor) const;
  // XOR lines at x from the top to the bottom of the plotting rectangle and at y from its left to
  // its right edge. Drawing the same crosshair again restores every pixel.
  void drawCrosshair(int x, int y, Color crossColor, Qt::PenStyle style = Qt::SolidLine);
  // XOR lines of width 1 on the chart image.
  void xorLines(std::span<const QLineF> lines, QColor pen, Qt::PenStyle style = Qt::SolidLine);

  // Zooms animated (the chart's zoom settings) to the rectangle, in chart coordinates.
  void zoomTo(QRectF rect);
  void zoomPercent(double percent);
  void undoZoom();

  // The chart on a printer page, scaled to fit with its proportions kept, at the page's top left.
  void print(QPrinter& printer);
  // Qt's print-preview dialog fed by print(); modal.
  void printPreview(const QString& title, QWidget* parent = nullptr);

  // The image shown: the chart with the XOR lines drawn on it.
  [[nodiscard]] const QImage& image();

  [[nodiscard]] QSize sizeHint() const override { return {640, 400}; }

 Q_SIGNALS:
  void mouseMoved(QPoint position, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
  void mousePressed(QPoint position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void mouseReleased(QPoint position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void ensureImage();
  void renderImage();
  void xorDragRect();
  [[nodiscard]] PaintOptions paintOptions() const;

  Chart chart_;
  QImage image_;
  bool imageValid_ = false;
  bool dragging_ = false;
  QPoint dragFrom_;
  QPoint dragTo_;
};

}  // namespace orlenta::chart
