// The batch tool's pictures drawn with the chart painter. The toolkit starts at the first
// picture, so runs without --plot never load it.
#pragma once

#include <memory>

#include "chart/render/picture_session.hpp"
#include "cli/picture_writer.hpp"

namespace orlenta::cli {

class QtPictureWriter final : public PictureWriter {
 public:
  void write(chart::Chart& chart, const PlotOptions& plot) override;

 private:
  std::unique_ptr<chart::PictureSession> session_;
};

}  // namespace orlenta::cli
