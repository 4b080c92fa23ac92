// Exact decimal digits of a double or an integer, and rounding of them half away from zero.
#pragma once

#include <cstdint>
#include <string>

namespace orlenta::text {

// A finite number as 0.d1d2d3... x 10^pointPos: `digits` has no leading or trailing zeros,
// so zero is an empty `digits`. The digits of a double are its exact binary value written out.
struct DecimalDigits {
  bool negative = false;
  std::string digits;
  int pointPos = 0;

  bool isZero() const { return digits.empty(); }
};

// The exact decimal expansion of a finite double (a double's expansion always ends).
DecimalDigits exactDigits(double value);

DecimalDigits integerDigits(std::int64_t value);

// Keeps the first `keep` digits (keep may be <= 0 or past the end), rounding half away from zero.
DecimalDigits roundToDigits(DecimalDigits number, int keep);

// Rounded to `decimals` digits after the point.
inline DecimalDigits roundToDecimals(DecimalDigits number, int decimals) {
  const int keep = number.pointPos + decimals;
  return roundToDigits(std::move(number), keep);
}

// The integer part's digits ("0" when there are none) and `decimals` fraction digits, of a
// number already rounded to at most that many decimals.
std::string integerPartText(const DecimalDigits& number);
std::string fractionPartText(const DecimalDigits& number, int decimals);

}  // namespace orlenta::text
