// The batch tool's picture options: --plot FILE (PNG or SVG, from the extension) and --size WxH.
#pragma once

#include <string>
#include <string_view>

namespace orlenta::cli {

enum class PlotFormat { png, svg };

struct PlotOptions {
  std::string path;  // empty: no picture
  PlotFormat format = PlotFormat::png;
  int width = 1200;
  int height = 800;
  bool sizeGiven = false;
  [[nodiscard]] bool requested() const { return !path.empty(); }
};

// Sides of a picture the tool draws, in pixels.
inline constexpr int plotMinimumSide = 100;
inline constexpr int plotMaximumSide = 8000;

// Applies --plot or --size with its value; false with a message when the value is unusable.
bool applyPlotOption(std::string_view name, std::string_view value, PlotOptions& plot, std::string& error);
// What is wrong with the picture options as a whole (--size without --plot), or empty.
std::string plotOptionsProblem(const PlotOptions& plot);

}  // namespace orlenta::cli
