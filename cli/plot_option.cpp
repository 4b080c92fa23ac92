#include "cli/plot_option.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace orlenta::cli {

namespace {

std::string lowerCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool endsWith(const std::string& text, std::string_view end) {
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool parseSide(std::string_view text, int& side) {
  if (text.empty() || text.size() > 6) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), side);
  return ec == std::errc{} && end == text.data() + text.size();
}

}  // namespace

bool applyPlotOption(std::string_view name, std::string_view value, PlotOptions& plot, std::string& error) {
  if (name == "--plot") {
    const std::string lower = lowerCase(value);
    if (endsWith(lower, ".png")) {
      plot.format = PlotFormat::png;
    } else if (endsWith(lower, ".svg")) {
      plot.format = PlotFormat::svg;
    } else {
      error = "--plot: '" + std::string(value) + "' does not end in .png or .svg";
      return false;
    }
    plot.path = std::string(value);
    return true;
  }
  const auto x = value.find_first_of("xX");
  int width = 0;
  int height = 0;
  if (x == std::string_view::npos || !parseSide(value.substr(0, x), width) || !parseSide(value.substr(x + 1), height)) {
    error = "--size: '" + std::string(value) + "' is not a size such as 1200x800";
    return false;
  }
  if (std::min(width, height) < plotMinimumSide || std::max(width, height) > plotMaximumSide) {
    error = "--size: each side must lie between " + std::to_string(plotMinimumSide) + " and " +
            std::to_string(plotMaximumSide) + " pixels";
    return false;
  }
  plot.width = width;
  plot.height = height;
  plot.sizeGiven = true;
  return true;
}

std::string plotOptionsProblem(const PlotOptions& plot) {
  if (plot.sizeGiven && !plot.requested()) return "--size needs --plot FILE";
  return {};
}

}  // namespace orlenta::cli
