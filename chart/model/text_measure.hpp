// Fonts of the chart's texts and the measuring of texts the layout needs. The widget measures
// with its toolkit's font metrics; tests use a fixed measure.
#pragma once

#include <string>
#include <string_view>

#include "chart/model/color.hpp"

namespace orlenta::chart {

enum class Alignment { Left, Center, Right };

struct Font {
  std::string family = "Arial";
  double pointSize = 8.0;  // points at 96 dots per inch: pixelSize() logical pixels
  bool bold = false;
  Color color = colors::black;

  [[nodiscard]] double pixelSize() const { return pointSize * 96.0 / 72.0; }
  friend bool operator==(const Font&, const Font&) = default;
};

class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  // Width and line height of a text in logical pixels.
  [[nodiscard]] virtual double width(std::string_view text, const Font& font) const = 0;
  [[nodiscard]] virtual double height(const Font& font) const = 0;
};

// Every character 0.6 of the pixel size wide, lines 1.2 of it high: for layouts without a toolkit.
class FixedTextMeasure final : public TextMeasure {
 public:
  [[nodiscard]] double width(std::string_view text, const Font& font) const override {
    return static_cast<double>(text.size()) * 0.6 * font.pixelSize();
  }
  [[nodiscard]] double height(const Font& font) const override { return 1.2 * font.pixelSize(); }
};

}  // namespace orlenta::chart
