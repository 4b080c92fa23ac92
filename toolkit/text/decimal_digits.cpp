#include "toolkit/text/decimal_digits.hpp"

#include <charconv>
#include <cmath>
#include <utility>

namespace orlenta::text {
namespace {

// Digits after the point in the exact expansion of |value| = m * 2^e (m odd): max(0, -e).
int exactFractionDigits(double magnitude) {
  int binaryExponent = 0;
  const double fraction = std::frexp(magnitude, &binaryExponent);
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  int exponent = binaryExponent - 53;
  while (mantissa != 0 && (mantissa & 1U) == 0) {
    mantissa >>= 1U;
    ++exponent;
  }
  return exponent < 0 ? -exponent : 0;
}

void stripZeros(DecimalDigits& number) {
  std::size_t leading = 0;
  while (leading < number.digits.size() && number.digits[leading] == '0') ++leading;
  number.digits.erase(0, leading);
  number.pointPos -= static_cast<int>(leading);
  while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();
  if (number.digits.empty()) number.pointPos = 0;
}

}  // namespace

DecimalDigits exactDigits(double value) {
  DecimalDigits result;
  result.negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  if (magnitude == 0.0 || !std::isfinite(magnitude)) return result;
  const int fractionDigits = exactFractionDigits(magnitude);
  // At most 309 integer digits, the point and the fraction digits.
  std::string text(static_cast<std::size_t>(fractionDigits) + 320, '\0');
  const auto written =
      std::to_chars(text.data(), text.data() + text.size(), magnitude, std::chars_format::fixed, fractionDigits);
  text.resize(static_cast<std::size_t>(written.ptr - text.data()));
  const std::size_t point = text.find('.');
  if (point == std::string::npos) {
    result.pointPos = static_cast<int>(text.size());
    result.digits = std::move(text);
  } else {
    result.pointPos = static_cast<int>(point);
    text.erase(point, 1);
    result.digits = std::move(text);
  }
  stripZeros(result);
  return result;
}

DecimalDigits integerDigits(std::int64_t value) {
  DecimalDigits result;
  result.negative = value < 0;
  // Through the unsigned magnitude so the most negative value has one too.
  std::uint64_t magnitude = result.negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  char buffer[24];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  result.digits.assign(buffer, written.ptr);
  result.pointPos = static_cast<int>(result.digits.size());
  stripZeros(result);
  return result;
}

DecimalDigits roundToDigits(DecimalDigits number, int keep) {
  const int length = static_cast<int>(number.digits.size());
  if (keep >= length) return number;
  if (keep < 0) {
    number.digits.clear();
    number.pointPos = 0;
    return number;
  }
  const bool roundUp = number.digits[static_cast<std::size_t>(keep)] >= '5';
  number.digits.resize(static_cast<std::size_t>(keep));
  if (roundUp) {
    int index = keep - 1;
    while (index >= 0 && number.digits[static_cast<std::size_t>(index)] == '9') {
      number.digits[static_cast<std::size_t>(index)] = '0';
      --index;
    }
    if (index >= 0) {
      ++number.digits[static_cast<std::size_t>(index)];
    } else {
      number.digits.insert(number.digits.begin(), '1');
      ++number.pointPos;
    }
  }
  stripZeros(number);
  return number;
}

std::string integerPartText(const DecimalDigits& number) {
  if (number.pointPos <= 0) return "0";
  std::string text = number.digits.substr(0, static_cast<std::size_t>(number.pointPos));
  text.resize(static_cast<std::size_t>(number.pointPos), '0');
  return text;
}

std::string fractionPartText(const DecimalDigits& number, int decimals) {
  std::string text(static_cast<std::size_t>(decimals > 0 ? decimals : 0), '0');
  const int length = static_cast<int>(number.digits.size());
  for (int i = 0; i < decimals; ++i) {
    const int index = number.pointPos + i;
    if (index >= 0 && index < length)
      text[static_cast<std::size_t>(i)] = number.digits[static_cast<std::size_t>(index)];
  }
  return text;
}

}  // namespace orlenta::text
