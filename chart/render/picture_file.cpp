#include "chart/render/picture_file.hpp"

#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "chart/widget/chart_painter.hpp"

namespace orlenta::chart {

namespace {

[[noreturn]] void fail(const QString& path, const QString& reason) {
  throw PictureFileError(QStringLiteral("cannot write %1: %2").arg(path, reason).toStdString());
}

void writeSvg(Chart& chart, QSaveFile& file, QSize size) {
  QSvgGenerator generator;
  generator.setOutputDevice(&file);
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setResolution(96);
  generator.setTitle(QString::fromStdString(chart.title().lines.empty() ? std::string{} : chart.title().lines[0]));
  QPainter painter;
  if (!painter.begin(&generator)) fail(file.fileName(), QStringLiteral("the SVG painter did not start"));
  paintChart(painter, chart, QSizeF(size));
  painter.end();
}

}  // namespace

void writePictureFile(Chart& chart, const QString& path, PictureFileFormat format, QSize size, qreal devicePixelRatio) {
  if (size.width() <= 0 || size.height() <= 0) fail(path, QStringLiteral("the size is empty"));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) fail(path, file.errorString());
  if (format == PictureFileFormat::svg) {
    writeSvg(chart, file, size);
  } else {
    const QImage image = renderChart(chart, size, devicePixelRatio);
    if (image.isNull()) fail(path, QStringLiteral("not enough memory for the image"));
    if (!image.save(&file, "PNG")) fail(path, QStringLiteral("the PNG encoder failed"));
  }
  if (!file.commit()) fail(path, file.errorString());
}

}  // namespace orlenta::chart
