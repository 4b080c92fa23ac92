#include "toolkit/text/format.hpp"

#include <cmath>
#include <optional>

#include "toolkit/text/decimal_digits.hpp"
#include "toolkit/text/number_text.hpp"

namespace orlenta::text {
namespace {

// Widths and precisions above this are refused rather than allocated.
constexpr int maxFieldSize = 100000;

struct Conversion {
  bool leftAlign = false;
  int width = 0;
  std::optional<int> precision;
  char letter = 0;            // lower case
  std::string_view spelling;  // the conversion as written, for messages
};

[[noreturn]] void fail(std::string_view format, const std::string& problem) {
  throw FormatError("Format \"" + std::string(format) + "\": " + problem);
}

std::string pad(std::string text, const Conversion& conversion) {
  const auto width = static_cast<std::size_t>(conversion.width);
  if (text.size() >= width) return text;
  if (conversion.leftAlign) return text.append(width - text.size(), ' ');
  return text.insert(0, width - text.size(), ' ');
}

int readNumber(std::string_view format, std::size_t& pos) {
  long long value = 0;
  while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9') {
    value = value * 10 + (format[pos] - '0');
    if (value > maxFieldSize) fail(format, "width or precision above " + std::to_string(maxFieldSize));
    ++pos;
  }
  return static_cast<int>(value);
}

// Parses the conversion starting at format[pos] == '%' and leaves pos after its letter.
Conversion parseConversion(std::string_view format, std::size_t& pos) {
  const std::size_t start = pos++;
  Conversion conversion;
  if (pos < format.size() && format[pos] == '-') {
    conversion.leftAlign = true;
    ++pos;
  }
  conversion.width = readNumber(format, pos);
  if (pos < format.size() && format[pos] == '.') {
    ++pos;
    conversion.precision = readNumber(format, pos);
  }
  if (pos >= format.size()) fail(format, "conversion \"" + std::string(format.substr(start)) + "\" has no letter");
  const char letter = format[pos++];
  conversion.letter = (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
  conversion.spelling = format.substr(start, pos - start);
  return conversion;
}

const char* kindName(const FormatArg& arg) {
  if (std::holds_alternative<std::int64_t>(arg)) return "an integer";
  if (std::holds_alternative<double>(arg)) return "a floating point number";
  return "a text";
}

// The exact digits of a numeric argument, or nullopt for a non-finite double.
std::optional<DecimalDigits> numericDigits(const FormatArg& arg) {
  if (const auto* integer = std::get_if<std::int64_t>(&arg)) return integerDigits(*integer);
  const double value = std::get<double>(arg);
  if (!std::isfinite(value)) return std::nullopt;
  return exactDigits(value);
}

std::string convert(std::string_view format, const Conversion& conversion, const FormatArg& arg, int argNumber,
                    const LocaleSettings& settings) {
  const auto mismatch = [&](const char* needs) {
    fail(format, "argument " + std::to_string(argNumber) + " for \"" + std::string(conversion.spelling) + "\" is " +
                     kindName(arg) + ", " + needs);
  };
  switch (conversion.letter) {
    case 'd': {
      const auto* integer = std::get_if<std::int64_t>(&arg);
      if (integer == nullptr) mismatch("an integer is needed");
      const DecimalDigits number = integerDigits(*integer);
      std::string digits = number.isZero() ? "0" : integerPartText(number);
      const auto minDigits = static_cast<std::size_t>(conversion.precision.value_or(0));
      if (digits.size() < minDigits) digits.insert(0, minDigits - digits.size(), '0');
      return (number.negative ? "-" : "") + digits;
    }
    case 'f':
    case 'e':
    case 'g': {
      if (std::holds_alternative<std::string>(arg)) mismatch("a number is needed");
      const std::optional<DecimalDigits> number = numericDigits(arg);
      if (!number) return nonFiniteText(std::get<double>(arg));
      if (conversion.letter == 'f')
        return fixedText(*number, conversion.precision.value_or(2), settings.decimalSeparator);
      if (conversion.letter == 'e') {
        return scientificText(*number, conversion.precision.value_or(15), settings.decimalSeparator, 3);
      }
      return generalText(*number, conversion.precision.value_or(15), settings.decimalSeparator);
    }
    case 's': {
      const auto* text = std::get_if<std::string>(&arg);
      if (text == nullptr) mismatch("a text is needed");
      if (conversion.precision && static_cast<std::size_t>(*conversion.precision) < text->size()) {
        return text->substr(0, static_cast<std::size_t>(*conversion.precision));
      }
      return *text;
    }
    default:
      fail(format, "unknown conversion \"" + std::string(conversion.spelling) + "\"");
  }
}

}  // namespace

std::string formatText(std::string_view format, std::initializer_list<FormatArg> args, const LocaleSettings& settings) {
  std::string result;
  result.reserve(format.size() + 16 * args.size());
  auto nextArg = args.begin();
  std::size_t pos = 0;
  while (pos < format.size()) {
    const std::size_t percent = format.find('%', pos);
    if (percent == std::string_view::npos) {
      result.append(format.substr(pos));
      break;
    }
    result.append(format.substr(pos, percent - pos));
    pos = percent;
    if (pos + 1 < format.size() && format[pos + 1] == '%') {
      result.push_back('%');
      pos += 2;
      continue;
    }
    const Conversion conversion = parseConversion(format, pos);
    if (conversion.letter != 'd' && conversion.letter != 'f' && conversion.letter != 'e' && conversion.letter != 'g' &&
        conversion.letter != 's') {
      fail(format, "unknown conversion \"" + std::string(conversion.spelling) + "\"");
    }
    if (nextArg == args.end()) {
      fail(format,
           "no argument for \"" + std::string(conversion.spelling) + "\" (" + std::to_string(args.size()) + " given)");
    }
    const int argNumber = static_cast<int>(nextArg - args.begin()) + 1;
    result += pad(convert(format, conversion, *nextArg, argNumber, settings), conversion);
    ++nextArg;
  }
  if (nextArg != args.end()) {
    fail(format, std::to_string(args.end() - nextArg) + " argument(s) left over of " + std::to_string(args.size()));
  }
  return result;
}

}  // namespace orlenta::text
