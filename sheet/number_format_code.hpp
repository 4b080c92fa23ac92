// Spreadsheet number format codes ("#,##0.00", "0.00%", "yyyy-mm-dd hh:mm", "[Red]0;-0;\"zero\"")
// read into sections of tokens, ready for rendering values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlenta::sheet {

enum class FormatTokenKind {
  literal,          // text shown as it stands
  digitZero,        // 0: a digit, padded with 0
  digitHash,        // #: a digit, nothing when not needed
  digitSpace,       // ?: a digit, padded with a space
  decimalPoint,     // .
  percent,          // %: multiplies by 100
  exponent,         // E+ / E-: scientific notation; the digits after it are the exponent's
  textPlaceholder,  // @: the cell's text
  general,          // General: the value in its general form
  year,             // width 2 or 4
  month,            // width 1 (1), 2 (01), 3 (Jan), 4 (January), 5 (J)
  day,              // width 1 (1), 2 (01), 3 (Mon), 4 (Monday)
  hour,             // width 1 or 2
  minute,           // width 1 or 2
  second,           // width 1 or 2
  elapsedHours,     // [h]: hours counted across days
  elapsedMinutes,   // [m]
  elapsedSeconds,   // [s]
  fractionSeconds,  // .0, .00, .000 after seconds
  amPm,             // AM/PM or A/P: 12-hour clock
};

struct FormatToken {
  FormatTokenKind kind = FormatTokenKind::literal;
  std::string text;       // literal text; amPm: the marker as written ("AM/PM", "a/p")
  int width = 1;          // date parts and fractional seconds: the letter count
  bool showPlus = false;  // exponent: "E+" shows the sign of positive exponents
};

struct FormatCondition {
  enum class Op { less, lessEqual, greater, greaterEqual, equal, notEqual };
  Op op = Op::equal;
  double value = 0.0;
  [[nodiscard]] bool holds(double v) const;
};

struct FormatSection {
  std::vector<FormatToken> tokens;
  std::optional<std::uint32_t> colour;  // 0xRRGGBB from [Red], [Color5], ...
  std::optional<FormatCondition> condition;
  bool isDate = false;     // shows a date, a time or a duration
  bool hasText = false;    // holds @
  bool grouping = false;   // "#,##0": thousands separators
  int scaleThousands = 0;  // "0.0,," divides by 1000 per trailing comma
  int integerDigits = 0;   // digit placeholders before the decimal point (mantissa)
  int fractionDigits = 0;  // digit placeholders after it
  int exponentDigits = 0;  // digit placeholders of the exponent
  int percentCount = 0;
  bool hasExponent = false;
  bool hasDecimalPoint = false;
  bool hasGeneral = false;
};

struct NumberFormatCode {
  std::vector<FormatSection> sections;  // at least one; an empty code is one General section
};

// Reads a format code; never throws: what it cannot read is shown as literal text.
[[nodiscard]] NumberFormatCode parseNumberFormat(std::string_view code);

}  // namespace orlenta::sheet
