// Paints a chart model with QPainter: the same code draws on screen images, printers, PDF and SVG.
//
//   QImage image = renderChart(chart, {1600, 1000}, 2.0);   // DPR 2: 3200 x 2000 pixels
//   QPainter p(&svgGenerator); paintChart(p, chart, {1200, 800});
// paintChart lays the chart out at `size` (chart coordinates) first, so conversions made later
// on the model refer to this drawing.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSizeF>

#include "chart/model/chart.hpp"
#include "chart/model/text_measure.hpp"

namespace orlenta::chart {

// Measures with the toolkit's font metrics.
class QtTextMeasure final : public TextMeasure {
 public:
  [[nodiscard]] double width(std::string_view text, const Font& font) const override;
  [[nodiscard]] double height(const Font& font) const override;
};

struct PaintOptions {
  // The colour of bevel highlights and shadows.
  QColor light{Qt::white};
  QColor shadow{Qt::gray};
};

// Lays out and paints the chart into the rectangle (0, 0, size) of the painter's coordinates.
// A line series draws at most a min/max pair per device pixel column of the painter.
void paintChart(QPainter& painter, Chart& chart, QSizeF size, const PaintOptions& options = {});

// The chart drawn into a new image of size * devicePixelRatio pixels (format RGB32).
QImage renderChart(Chart& chart, QSize size, qreal devicePixelRatio = 1.0, const PaintOptions& options = {});

}  // namespace orlenta::chart
