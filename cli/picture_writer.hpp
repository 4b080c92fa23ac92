// Where the batch tool's pictures go. The executable draws them with the chart painter; the
// command code only builds the chart model, so it stays free of the toolkit.
#pragma once

#include "chart/model/chart.hpp"
#include "cli/plot_option.hpp"

namespace orlenta::cli {

class PictureWriter {
 public:
  virtual ~PictureWriter() = default;
  // Draws the chart into plot.path; throws std::runtime_error with the reason on failure.
  virtual void write(chart::Chart& chart, const PlotOptions& plot) = 0;
};

}  // namespace orlenta::cli
