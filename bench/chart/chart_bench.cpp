// Painting a million-point line, and moving the XOR crosshair.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "chart/widget/chart_painter.hpp"
#include "chart/widget/chart_widget.hpp"

namespace {

using namespace orlenta::chart;

void fillMillion(Chart& chart) {
  Series& s = chart.addSeries("OBSY", SeriesKind::FastLine, colors::black);
  double v = 100.0;
  for (int i = 0; i < 1'000'000; ++i) {
    v += std::sin(i * 0.0131) + 0.5 * std::sin(i * 1.7);
    s.add(i, v);
  }
}

// What an iteration measures: the chart painted on a white 1600 x 1000 image.
void paintEveryIteration(benchmark::State& state, Chart& chart) {
  QImage image(1600, 1000, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    paintChart(painter, chart, QSizeF(1600, 1000));
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

void PaintMillionPoints(benchmark::State& state) {
  Chart chart;
  fillMillion(chart);
  paintEveryIteration(state, chart);
}
BENCHMARK(PaintMillionPoints)->Unit(benchmark::kMillisecond);

// The same chart without its series: what the frame, grid, labels and title cost.
void PaintAxesOnly(benchmark::State& state) {
  Chart chart;
  fillMillion(chart);
  const Range x = chart.axisRange(bottomAxisId), y = chart.axisRange(leftAxisId);
  chart.bottom().setRange(x.min, x.max);
  chart.left().setRange(y.min, y.max);
  chart.series(0).clear();
  paintEveryIteration(state, chart);
}
BENCHMARK(PaintAxesOnly)->Unit(benchmark::kMillisecond);

void CrosshairMove(benchmark::State& state) {
  ChartWidget widget;
  fillMillion(widget.chart());
  widget.resize(1600, 1000);
  widget.refresh();
  const RectF plot = widget.chart().plotRect();
  int x = static_cast<int>(plot.left) + 10;
  const int y = static_cast<int>(plot.top) + 100;
  widget.drawCrosshair(x, y, colors::yellow);
  for (auto _ : state) {
    widget.drawCrosshair(x, y, colors::yellow);  // erase
    x = x + 1 < plot.right() ? x + 1 : static_cast<int>(plot.left) + 10;
    widget.drawCrosshair(x, y, colors::yellow);  // draw
  }
}
BENCHMARK(CrosshairMove)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
