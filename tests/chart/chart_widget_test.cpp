#include "chart/widget/chart_widget.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <cmath>
#include <string>

#include "chart/widget/chart_painter.hpp"
#include "chart/widget/qt_conversions.hpp"

namespace orlenta::chart {
namespace {

QString outputPath(const QString& name) {
  QDir().mkpath(ORLENTA_TEST_OUTPUT_DIR);
  return QString(ORLENTA_TEST_OUTPUT_DIR) + "/" + name;
}

// A price series with a moving average in the upper band and an oscillator with two level
// lines in the lower one, set up as the chart window does.
void fillTwoBandChart(Chart& chart) {
  chart.margins() = {5.0, 4.0, 3.0, 4.0};
  chart.frame() = {Bevel::Raised, Bevel::Lowered, 4.0};
  chart.title().alignment = Alignment::Left;
  chart.title().lines = {"RSI Length : 9  TOP Level : 70  BOTTOM Level : 30  PAST PROFIT :   123.46"};
  chart.left().setValueFormat("####.00");
  chart.left().grid().style = LineStyle::Solid;
  chart.left().setLabelSeparation(2);
  chart.left().setRoundFirstLabel(false);
  chart.left().minorTicks() = {10, 1};
  chart.left().ticks() = {1, 2};
  chart.bottom().setDateTimeFormat("M/d/yy");
  chart.bottom().setLabelSeparation(5);
  chart.right().setVisible(false);
  const AxisId lower = chart.addVerticalAxis();
  chart.left().setPositions(0, 68);
  chart.axis(lower).setPositions(72, 100);
  Series& obsy = chart.addSeries("OBSY", SeriesKind::FastLine, colors::black);
  Series& ma = chart.addSeries("XMA1", SeriesKind::FastLine, colors::red);
  Series& rsi = chart.addSeries("XRSI", SeriesKind::FastLine, colors::blue);
  Series& high = chart.addSeries("XRSILOW", SeriesKind::FastLine, colors::maroon);
  Series& low = chart.addSeries("XRSIHIGH", SeriesKind::FastLine, colors::maroon);
  for (Series* s : {&obsy, &ma, &rsi, &high, &low}) s->setXDateTime(true);
  for (Series* s : {&rsi, &high, &low}) s->setVerticalAxis(lower);
  double price = 100.0;
  double average = price;
  for (int i = 0; i < 400; ++i) {
    const double x = 40000.0 + i;
    price += 2.0 * std::sin(i * 0.37) + std::cos(i * 0.05);
    average += (price - average) / 10.0;
    obsy.add(x, price);
    if (i >= 9) ma.add(x, average);
    rsi.add(x, 50.0 + 35.0 * std::sin(i * 0.11) * std::cos(i * 0.023));
    high.add(x, 70.0);
    low.add(x, 30.0);
  }
}

struct Widget : testing::Test {
  ChartWidget widget;
  Widget() {
    fillTwoBandChart(widget.chart());
    widget.resize(825, 520);
    widget.refresh();
  }
};

TEST_F(Widget, CrosshairDrawnTwiceRestoresEveryPixel) {
  const QImage before = widget.image().copy();
  const RectF plot = widget.chart().plotRect();
  const int x = static_cast<int>(plot.left + 100), y = static_cast<int>(plot.top + 80);
  widget.drawCrosshair(x, y, colors::yellow);
  const QImage drawn = widget.image().copy();
  EXPECT_NE(drawn, before);
  // A pixel of the vertical line away from the crossing: the old colour XOR the pen.
  const QColor pen = widget.crosshairPenColor(colors::yellow);
  const QRgb old = before.pixel(x, y + 30);
  EXPECT_EQ(drawn.pixel(x, y + 30) & 0xFFFFFFu, (old ^ pen.rgb()) & 0xFFFFFFu);
  EXPECT_EQ(qAlpha(drawn.pixel(x, y + 30)), 255);
  widget.drawCrosshair(x, y, colors::yellow);
  EXPECT_EQ(widget.image(), before);
  // Moving: erase at the old place, draw at the new one, erase there.
  widget.drawCrosshair(x, y, colors::yellow);
  widget.drawCrosshair(x, y, colors::yellow);
  widget.drawCrosshair(x + 7, y - 3, colors::yellow, Qt::DotLine);
  widget.drawCrosshair(x + 7, y - 3, colors::yellow, Qt::DotLine);
  EXPECT_EQ(widget.image(), before);
}

TEST_F(Widget, CrosshairPenIsBackColourXorCrossColour) {
  const QColor face = widget.palette().color(QPalette::Button);
  EXPECT_EQ(widget.crosshairPenColor(colors::yellow).rgb() & 0xFFFFFFu, (face.rgb() ^ 0xFFFF00u) & 0xFFFFFFu);
  widget.chart().setBackColor(colors::white);
  EXPECT_EQ(widget.crosshairPenColor(Color::fromBgr(0x00FFFF)), toQColor(colors::blue));
}

TEST_F(Widget, RefreshRunsTheAfterDrawingCallback) {
  int drawn = 0;
  widget.chart().series(0).setAfterDraw([&] { ++drawn; });
  widget.refresh();
  EXPECT_EQ(drawn, 1);
  widget.drawCrosshair(200, 200, colors::yellow);  // XOR only: no repaint
  widget.zoomPercent(115);
  EXPECT_EQ(drawn, 2);
}

TEST_F(Widget, MouseDragZoomsAndTheOtherWayUndoes) {
  const RectF plot = widget.chart().plotRect();
  const QPoint from(static_cast<int>(plot.left + 50), static_cast<int>(plot.top + 40));
  const QPoint to = from + QPoint(200, 150);
  QPoint seen;
  QObject::connect(&widget, &ChartWidget::mouseMoved,
                   [&](QPoint p, Qt::MouseButtons, Qt::KeyboardModifiers) { seen = p; });
  auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &e);
  };
  const double xAtTo = widget.chart().screenToValue(bottomAxisId, to.x());
  const QImage before = widget.image().copy();
  send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(seen, to);
  send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  ASSERT_TRUE(widget.chart().zoomed());
  EXPECT_NEAR(widget.chart().axisRange(bottomAxisId).max, xAtTo, 1e-6);

  send(QEvent::MouseButtonPress, to, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, from, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, from, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(widget.chart().zoomed());
  EXPECT_EQ(widget.image(), before);  // the rubber band left nothing behind
}

// The reduced line looks the same as a line through every point.
TEST(ChartPainter, ReducedLineMatchesEverySegment) {
  Chart reduced;
  Chart plain;
  Series& s = reduced.addSeries("S", SeriesKind::FastLine, colors::black);
  for (int i = 0; i < 200000; ++i) s.add(i, std::sin(i * 0.001) + 0.3 * std::sin(i * 0.77));
  plain.addSeries("S", SeriesKind::FastLine, colors::black);  // empty: same axes layout below
  plain.left().setRange(reduced.axisRange(leftAxisId).min, reduced.axisRange(leftAxisId).max);
  plain.bottom().setRange(0, 199999);
  const QSize size(800, 500);
  const QImage a = renderChart(reduced, size);
  QImage b = renderChart(plain, size);
  {
    QPainter p(&b);
    const RectF plot = reduced.plotRect();
    p.setClipRect(QRectF(plot.left - 1, plot.top - 1, plot.width + 2, plot.height + 2));
    p.setPen(QPen(Qt::black, 1.0));
    const ScreenMapping mx = reduced.screenMapping(bottomAxisId), my = reduced.screenMapping(leftAxisId);
    QPolygonF all;
    for (std::size_t i = 0; i < s.count(); ++i) all.push_back({mx(s.x(i)), my(s.y(i))});
    p.drawPolyline(all);
  }
  a.save(outputPath("reduced-line.png"));
  b.save(outputPath("every-segment.png"));
  int differ = 0;
  int inked = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const int da = qGray(a.pixel(x, y)), db = qGray(b.pixel(x, y));
      if (da < 128 || db < 128) ++inked;
      if (std::abs(da - db) > 128) ++differ;
    }
  }
  EXPECT_GT(inked, 20000);
  EXPECT_LT(differ, inked / 100) << differ << " of " << inked;
}

TEST(ChartPainter, PrintsVectorPdfWithText) {
  ChartWidget widget;
  fillTwoBandChart(widget.chart());
  widget.resize(825, 520);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString path = outputPath("two-bands.pdf");
  printer.setOutputFileName(path);
  widget.print(printer);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray pdf = file.readAll();
  EXPECT_TRUE(pdf.contains("/Font"));
  EXPECT_FALSE(pdf.contains("/Subtype /Image"));
  // The screen layout is back after printing.
  const RectF plot = widget.chart().plotRect();
  EXPECT_LT(plot.right(), 825);
}

// For people to look at, not a golden image.
TEST(ChartPainter, RendersTwoBandPictures) {
  Chart chart;
  fillTwoBandChart(chart);
  for (const qreal dpr : {1.0, 2.0}) {
    const QImage image = renderChart(chart, {825, 520}, dpr);
    EXPECT_EQ(image.width(), static_cast<int>(825 * dpr));
    const QString name = QString("two-bands-dpr%1.png").arg(dpr);
    EXPECT_TRUE(image.save(outputPath(name))) << name.toStdString();
  }
  // The later picture kinds in the same drawing code: bars over categories and a shaded band.
  Chart pictures;
  pictures.bottom().setLabelStyle(AxisLabelStyle::PointLabels);
  Series& band = pictures.addSeries("bounds", SeriesKind::Band, colors::blue.withAlpha(50));
  Series& bars = pictures.addSeries("ACF", SeriesKind::Bar, colors::blue);
  for (int lag = 1; lag <= 24; ++lag) {
    const double r = std::pow(0.8, lag) * (lag % 12 == 0 ? 1.6 : 1.0);
    bars.add(lag, r, std::to_string(lag), r > 0.4 ? colors::red : colors::blue);
    band.addRange(lag, -0.35, 0.35);
  }
  EXPECT_TRUE(renderChart(pictures, {825, 520}).save(outputPath("bars-and-band.png")));
}

}  // namespace
}  // namespace orlenta::chart
