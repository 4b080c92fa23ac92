// Cells as a spreadsheet shows them: values through their number formats ("General", "0.00",
// "#,##0", "0.00%", dates and times, sections and colours such as "[Red]").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "sheet/number_format_code.hpp"
#include "sheet/workbook.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::sheet {

struct DisplayText {
  std::string text;
  std::optional<std::uint32_t> colour;  // 0xRRGGBB when the format names one
  bool operator==(const DisplayText&) const = default;
};

// A number through a format code. A date format given a value outside 0 to 31 Dec 9999, or a
// value that is not finite, shows "#######".
[[nodiscard]] DisplayText formatNumber(double value, const NumberFormatCode& code, const text::LocaleSettings& locale);
[[nodiscard]] DisplayText formatNumber(double value, std::string_view code, const text::LocaleSettings& locale = {});
// A text through the format's text section ("@" stands for the text); as it stands without one.
[[nodiscard]] DisplayText formatText(std::string_view text, const NumberFormatCode& code);
// The general form: up to 11 characters, scientific ("1.23457E+11") when the plain form would
// lose significant digits.
[[nodiscard]] std::string generalNumberText(double value, char decimalSeparator = '.');

// Renders cells, keeping the format codes it has read.
class CellRenderer {
 public:
  explicit CellRenderer(text::LocaleSettings locale = {}) : locale_(std::move(locale)) {}
  [[nodiscard]] DisplayText render(const CellView& cell);
  [[nodiscard]] const text::LocaleSettings& locale() const { return locale_; }

 private:
  const NumberFormatCode& code(std::string_view format);
  text::LocaleSettings locale_;
  std::unordered_map<std::string, NumberFormatCode> codes_;
};

}  // namespace orlenta::sheet
