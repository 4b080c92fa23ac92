// A chart saved as a picture file: PNG (pixels, at a device pixel ratio) or SVG (vector, with
// its texts as text). The file is replaced only once the whole picture is written.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <stdexcept>

#include "chart/model/chart.hpp"

namespace orlenta::chart {

enum class PictureFileFormat { png, svg };

class PictureFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Lays the chart out at `size` (logical pixels) and writes it; throws PictureFileError with the
// reason when the file cannot be written. Needs a QGuiApplication (see PictureSession).
void writePictureFile(Chart& chart, const QString& path, PictureFileFormat format, QSize size,
                      qreal devicePixelRatio = 1.0);

// The same picture as the bytes of its file, for a caller that writes the file itself; name
// stands for the file in error messages.
QByteArray pictureBytes(Chart& chart, const QString& name, PictureFileFormat format, QSize size,
                        qreal devicePixelRatio = 1.0);

}  // namespace orlenta::chart
