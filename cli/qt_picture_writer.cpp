#include "cli/qt_picture_writer.hpp"

#include "chart/render/picture_file.hpp"

namespace orlenta::cli {

void QtPictureWriter::write(chart::Chart& chart, const PlotOptions& plot) {
  if (!session_) session_ = std::make_unique<chart::PictureSession>();
  const auto format = plot.format == PlotFormat::svg ? chart::PictureFileFormat::svg : chart::PictureFileFormat::png;
  chart::writePictureFile(chart, QString::fromStdString(plot.path), format, QSize(plot.width, plot.height));
}

}  // namespace orlenta::cli
