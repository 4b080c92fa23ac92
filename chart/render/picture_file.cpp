#include "chart/render/picture_file.hpp"

#include <QBuffer>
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

void writeSvg(Chart& chart, QIODevice& file, QSize size, const QString& name) {
  QSvgGenerator generator;
  generator.setOutputDevice(&file);
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setResolution(96);
  generator.setTitle(QString::fromStdString(chart.title().lines.empty() ? std::string{} : chart.title().lines[0]));
  QPainter painter;
  if (!painter.begin(&generator)) fail(name, QStringLiteral("the SVG painter did not start"));
  paintChart(painter, chart, QSizeF(size));
  painter.end();
}

void writePicture(Chart& chart, QIODevice& device, const QString& name, PictureFileFormat format, QSize size,
                  qreal devicePixelRatio) {
  if (format == PictureFileFormat::svg) {
    writeSvg(chart, device, size, name);
  } else {
    const QImage image = renderChart(chart, size, devicePixelRatio);
    if (image.isNull()) fail(name, QStringLiteral("not enough memory for the image"));
    if (!image.save(&device, "PNG")) fail(name, QStringLiteral("the PNG encoder failed"));
  }
}

}  // namespace

void writePictureFile(Chart& chart, const QString& path, PictureFileFormat format, QSize size, qreal devicePixelRatio) {
  if (size.width() <= 0 || size.height() <= 0) fail(path, QStringLiteral("the size is empty"));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) fail(path, file.errorString());
  writePicture(chart, file, path, format, size, devicePixelRatio);
  if (!file.commit()) fail(path, file.errorString());
}

QByteArray pictureBytes(Chart& chart, const QString& name, PictureFileFormat format, QSize size,
                        qreal devicePixelRatio) {
  if (size.width() <= 0 || size.height() <= 0) fail(name, QStringLiteral("the size is empty"));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  writePicture(chart, buffer, name, format, size, devicePixelRatio);
  return bytes;
}

}  // namespace orlenta::chart
