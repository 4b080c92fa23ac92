// The report area of the Box-Jenkins window as the engine and the reports see it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orlenta::arima {

enum class ReportColour { black, red };

// The window's rich-text area implements it; tests and the batch tool record or print.
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  // Removes all text.
  virtual void clear() = 0;
  // Appends one line at the end. A trailing "\n" in the text shows as an empty line after it.
  virtual void appendLine(std::string_view line) = 0;
  // Colour of the lines appended from now on.
  virtual void setColour(ReportColour colour) = 0;
  // Report style: 10 points, fixed pitch, bold.
  virtual void applyReportStyle() = 0;
};

// Keeps every line with the colour it was appended in; for tests and headless callers.
class RecordingReportSink final : public ReportSink {
 public:
  struct Line {
    std::string text;
    ReportColour colour = ReportColour::black;
  };

  void clear() override {
    lines.clear();
    ++clearCount;
  }
  void appendLine(std::string_view line) override { lines.push_back({std::string(line), colour}); }
  void setColour(ReportColour next) override { colour = next; }
  void applyReportStyle() override { ++styleCount; }

  // The lines' texts in order.
  [[nodiscard]] std::vector<std::string> texts() const {
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const Line& line : lines) out.push_back(line.text);
    return out;
  }

  std::vector<Line> lines;
  ReportColour colour = ReportColour::black;
  std::size_t clearCount = 0;
  std::size_t styleCount = 0;
};

// Drops every line: for fits whose report nobody reads (the multi-start scheme, the order selection).
class SilentReportSink final : public ReportSink {
 public:
  void clear() override {}
  void appendLine(std::string_view) override {}
  void setColour(ReportColour) override {}
  void applyReportStyle() override {}
};

}  // namespace orlenta::arima
