#include "cli/qt_picture_writer.hpp"

#include "chart/render/picture_file.hpp"
#include "sheet/io/format_problem.hpp"
#include "sheet/io/output_file.hpp"

namespace orlenta::cli {

void QtPictureWriter::write(chart::Chart& chart, const PlotOptions& plot) {
  if (!session_) session_ = std::make_unique<chart::PictureSession>();
  const auto format = plot.format == PlotFormat::svg ? chart::PictureFileFormat::svg : chart::PictureFileFormat::png;
  const QByteArray bytes =
      chart::pictureBytes(chart, QString::fromStdString(plot.path), format, QSize(plot.width, plot.height));
  try {
    sheet::io::replaceFileContents(plot.path, bytes.toStdString());
  } catch (const sheet::io::FormatProblem& problem) {
    throw chart::PictureFileError("cannot write " + plot.path + ": " + problem.what());
  }
}

}  // namespace orlenta::cli
