#include "toolkit/text/number_text.hpp"

#include <cmath>
#include <cstdlib>

namespace orlenta::text {
namespace {

std::string exponentText(int exponent, int minDigits) {
  std::string digits = std::to_string(std::abs(exponent));
  if (static_cast<int>(digits.size()) < minDigits)
    digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
  return (exponent < 0 ? "E-" : "E+") + digits;
}

}  // namespace

std::string nonFiniteText(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

std::string fixedText(const DecimalDigits& exact, int decimals, char decimalSeparator) {
  const DecimalDigits rounded = roundToDecimals(exact, decimals);
  std::string text = rounded.negative && !rounded.isZero() ? "-" : "";
  text += integerPartText(rounded);
  if (decimals > 0) {
    text.push_back(decimalSeparator);
    text += fractionPartText(rounded, decimals);
  }
  return text;
}

std::string scientificText(const DecimalDigits& exact, int significant, char decimalSeparator, int minExponentDigits) {
  if (significant < 1) significant = 1;
  const DecimalDigits rounded = roundToDigits(exact, significant);
  std::string mantissa = rounded.digits;
  mantissa.resize(static_cast<std::size_t>(significant), '0');
  std::string text = rounded.negative && !rounded.isZero() ? "-" : "";
  text.push_back(mantissa[0]);
  if (significant > 1) {
    text.push_back(decimalSeparator);
    text.append(mantissa, 1, std::string::npos);
  }
  const int exponent = rounded.isZero() ? 0 : rounded.pointPos - 1;
  return text + exponentText(exponent, minExponentDigits);
}

std::string generalText(const DecimalDigits& exact, int significant, char decimalSeparator) {
  if (significant < 1) significant = 1;
  const DecimalDigits rounded = roundToDigits(exact, significant);
  if (rounded.isZero()) return "0";
  const std::string sign = rounded.negative ? "-" : "";
  const int exponent = rounded.pointPos - 1;
  if (exponent >= -5 && exponent < significant) {
    const int decimals = static_cast<int>(rounded.digits.size()) - rounded.pointPos;
    std::string text = sign + integerPartText(rounded);
    if (decimals > 0) {
      text.push_back(decimalSeparator);
      text += fractionPartText(rounded, decimals);
    }
    return text;
  }
  std::string text = sign;
  text.push_back(rounded.digits[0]);
  if (rounded.digits.size() > 1) {
    text.push_back(decimalSeparator);
    text.append(rounded.digits, 1, std::string::npos);
  }
  return text + exponentText(exponent, 2);
}

}  // namespace orlenta::text
