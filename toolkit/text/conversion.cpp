#include "toolkit/text/conversion.hpp"

#include <charconv>
#include <limits>
#include <system_error>

namespace orlenta::text {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

[[noreturn]] void refuseInteger(std::string_view text) {
  throw ConversionError("'" + std::string(text) + "' is not a valid integer value");
}

[[noreturn]] void refuseFloat(std::string_view text) {
  throw ConversionError("'" + std::string(text) + "' is not a valid floating point value");
}

// The text with an optional sign taken off; `negative` tells which one it was.
std::string_view takeSign(std::string_view text, bool& negative) {
  negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  return text;
}

}  // namespace

std::int32_t strToInt(std::string_view text) {
  bool negative = false;
  const std::string_view digits = takeSign(trimBlanks(text), negative);
  if (digits.empty()) refuseInteger(text);
  for (const char c : digits) {
    if (!isDigit(c)) refuseInteger(text);
  }
  std::string normalised = negative ? "-" : "";
  normalised.append(digits);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(normalised.data(), normalised.data() + normalised.size(), value);
  if (error != std::errc{} || end != normalised.data() + normalised.size()) refuseInteger(text);
  return value;
}

double strToFloat(std::string_view text, const LocaleSettings& settings) {
  bool negative = false;
  const std::string_view body = takeSign(trimBlanks(text), negative);

  // Mantissa: digits with at most one decimal separator, at least one digit in all.
  std::string normalised = negative ? "-" : "";
  std::size_t pos = 0;
  int integerDigits = 0;         // significant digits before the separator
  int leadingFractionZeros = 0;  // zeros right after the separator before any other digit
  bool seenNonZero = false;
  bool seenSeparator = false;
  int mantissaDigits = 0;
  for (; pos < body.size(); ++pos) {
    const char c = body[pos];
    if (isDigit(c)) {
      ++mantissaDigits;
      if (c != '0') seenNonZero = true;
      if (!seenSeparator && seenNonZero) ++integerDigits;
      if (seenSeparator && !seenNonZero) ++leadingFractionZeros;
      normalised.push_back(c);
    } else if (c == settings.decimalSeparator && !seenSeparator) {
      seenSeparator = true;
      normalised.push_back('.');
    } else {
      break;
    }
  }
  if (mantissaDigits == 0) refuseFloat(text);

  // Exponent: e or E, optional sign, at least one digit.
  long long exponent = 0;
  if (pos < body.size() && (body[pos] == 'e' || body[pos] == 'E')) {
    normalised.push_back('e');
    ++pos;
    bool exponentNegative = false;
    if (pos < body.size() && (body[pos] == '+' || body[pos] == '-')) {
      exponentNegative = body[pos] == '-';
      if (exponentNegative) normalised.push_back('-');
      ++pos;
    }
    const std::size_t exponentStart = pos;
    for (; pos < body.size() && isDigit(body[pos]); ++pos) {
      normalised.push_back(body[pos]);
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (body[pos] - '0');
    }
    if (pos == exponentStart) refuseFloat(text);
    if (exponentNegative) exponent = -exponent;
  }
  if (pos != body.size()) refuseFloat(text);

  double value = 0.0;
  const auto [end, error] = std::from_chars(normalised.data(), normalised.data() + normalised.size(), value);
  if (end != normalised.data() + normalised.size()) refuseFloat(text);
  if (error == std::errc::result_out_of_range) {
    // Out of range either way: too small reads as zero, too large is refused.
    const long long magnitude =
        seenNonZero ? exponent + (integerDigits > 0 ? integerDigits : -leadingFractionZeros) : 0;
    if (magnitude > 0) refuseFloat(text);
    return negative ? -0.0 : 0.0;
  }
  if (error != std::errc{}) refuseFloat(text);
  return value;
}

}  // namespace orlenta::text
