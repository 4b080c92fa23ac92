#include "sheet/cell_display.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "toolkit/text/civil_date.hpp"
#include "toolkit/text/decimal_digits.hpp"

namespace orlenta::sheet {
namespace {

using Kind = FormatTokenKind;

constexpr std::string_view overflowText = "#######";
constexpr double lastDateSerial = 2958466.0;  // 1 January 10000

std::string printed(const char* format, int precision, double value) {
  std::array<char, 400> buffer{};
  const int length = std::snprintf(buffer.data(), buffer.size(), format, precision, value);
  if (length < 0) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(std::min<int>(length, buffer.size() - 1)));
}

// Fixed-point digits as a spreadsheet shows them: the value read to 15 significant digits, then
// rounded half away from zero ("2.005" shows as 2.01 with two decimals).
std::string fixedDigits(double magnitude, int decimals) {
  text::DecimalDigits digits = text::roundToDigits(text::exactDigits(magnitude), 15);
  digits = text::roundToDecimals(std::move(digits), decimals);
  std::string out = text::integerPartText(digits);
  if (decimals > 0) {
    out.push_back('.');
    out.append(text::fractionPartText(digits, decimals));
  }
  return out;
}

void replaceDecimalPoint(std::string& text, char decimalSeparator) {
  for (char& c : text) {
    if (c == '.') c = decimalSeparator;
  }
}

int significantDigits(std::string_view digits) {
  int count = 0;
  bool leading = true;
  int trailingZeros = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') continue;
    if (leading && c == '0') continue;
    leading = false;
    ++count;
    trailingZeros = c == '0' ? trailingZeros + 1 : 0;
  }
  return count - trailingZeros;
}

std::string trimFraction(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

std::string scientificGeneral(double magnitude) {
  std::string text = printed("%.*E", 5, magnitude);
  const std::size_t e = text.find('E');
  return trimFraction(text.substr(0, e)) + text.substr(e);
}

std::string generalMagnitude(double magnitude) {
  if (magnitude == 0.0) return "0";
  if (magnitude >= 1e11) return scientificGeneral(magnitude);
  const int integerDigits = magnitude >= 1.0 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 0;
  const int decimals = magnitude >= 1.0 ? std::max(0, 10 - integerDigits) : 9;
  std::string fixed = trimFraction(fixedDigits(magnitude, decimals));
  const std::string exact = printed("%.*e", 14, magnitude);
  const int wanted = std::min(significantDigits(exact.substr(0, exact.find('e'))), 6);
  if (fixed == "0" || significantDigits(fixed) < wanted) return scientificGeneral(magnitude);
  return fixed;
}

std::string padded(long long value, int width) {
  std::string text = std::to_string(value);
  while (static_cast<int>(text.size()) < width) text.insert(text.begin(), '0');
  return text;
}

std::string renderDate(double serial, const FormatSection& section, char decimalSeparator) {
  int fractionWidth = 0;
  bool twelveHour = false;
  for (const FormatToken& token : section.tokens) {
    if (token.kind == Kind::fractionSeconds) fractionWidth = std::max(fractionWidth, token.width);
    if (token.kind == Kind::amPm) twelveHour = true;
  }
  long long unitsPerSecond = 1;
  for (int i = 0; i < fractionWidth; ++i) unitsPerSecond *= 10;
  const long long unitsPerDay = 86400 * unitsPerSecond;
  const auto total = static_cast<long long>(std::llround(serial * static_cast<double>(unitsPerDay)));
  const long long day = total / unitsPerDay;
  const long long units = total % unitsPerDay;
  const long long secondsOfDay = units / unitsPerSecond;
  const long long fraction = units % unitsPerSecond;
  const long long totalSeconds = total / unitsPerSecond;
  const text::CivilDate date = text::civilDateOfSerial(day);
  const long long hour = secondsOfDay / 3600;
  const long long minute = secondsOfDay / 60 % 60;
  const long long second = secondsOfDay % 60;

  std::string out;
  for (const FormatToken& token : section.tokens) {
    switch (token.kind) {
      case Kind::literal:
        out += token.text;
        break;
      case Kind::year:
        out += token.width == 2 ? padded(date.year % 100, 2) : padded(date.year, 4);
        break;
      case Kind::month:
        if (token.width <= 2) {
          out += padded(date.month, token.width);
        } else {
          const std::string_view name = text::monthNames[static_cast<std::size_t>(date.month - 1)];
          out += token.width == 3 ? name.substr(0, 3) : token.width == 4 ? name : name.substr(0, 1);
        }
        break;
      case Kind::day:
        if (token.width <= 2) {
          out += padded(date.day, token.width);
        } else {
          const std::string_view name = text::dayNames[static_cast<std::size_t>(date.weekday)];
          out += token.width == 3 ? name.substr(0, 3) : name;
        }
        break;
      case Kind::hour: {
        long long shown = hour;
        if (twelveHour) shown = hour % 12 == 0 ? 12 : hour % 12;
        out += padded(shown, token.width);
        break;
      }
      case Kind::minute:
        out += padded(minute, token.width);
        break;
      case Kind::second:
        out += padded(second, token.width);
        break;
      case Kind::elapsedHours:
        out += padded(totalSeconds / 3600, token.width);
        break;
      case Kind::elapsedMinutes:
        out += padded(totalSeconds / 60, token.width);
        break;
      case Kind::elapsedSeconds:
        out += padded(totalSeconds, token.width);
        break;
      case Kind::fractionSeconds: {
        long long shown = fraction;
        for (int i = token.width; i < fractionWidth; ++i) shown /= 10;
        out += decimalSeparator;
        out += padded(shown, token.width);
        break;
      }
      case Kind::amPm: {
        const bool afternoon = hour >= 12;
        if (token.text.size() == 5) {
          out += afternoon ? "PM" : "AM";
        } else {
          out += token.text[afternoon ? 2 : 0];
        }
        break;
      }
      case Kind::general:
      case Kind::textPlaceholder:
        out += generalMagnitude(std::abs(serial));
        break;
      default:
        break;
    }
  }
  return out;
}

// Digits placed into the integer placeholders: from the right, surplus digits at the leftmost.
class IntegerDigits {
 public:
  IntegerDigits(std::string digits, int placeholders, bool grouping, char separator)
      : digits_(std::move(digits)), placeholders_(placeholders), grouping_(grouping), separator_(separator) {}

  void emit(std::string& out, Kind placeholder) {
    const int position = placeholders_ - 1 - seen_++;  // from the right, 0 for the units
    const int length = static_cast<int>(digits_.size());
    const int highest = seen_ == 1 ? std::max(length - 1, position) : position;
    for (int p = highest; p >= position; --p) {
      if (p < length) {
        out += digits_[static_cast<std::size_t>(length - 1 - p)];
      } else if (placeholder == Kind::digitZero) {
        out += '0';
      } else {
        if (placeholder == Kind::digitSpace) out += ' ';
        continue;
      }
      if (grouping_ && p > 0 && p % 3 == 0) out += separator_;
    }
  }

 private:
  std::string digits_;
  int placeholders_;
  bool grouping_;
  char separator_;
  int seen_ = 0;
};

std::string renderNumber(double magnitude, const FormatSection& section, const text::LocaleSettings& locale) {
  for (int i = 0; i < section.percentCount; ++i) magnitude *= 100.0;
  for (int i = 0; i < section.scaleThousands; ++i) magnitude /= 1000.0;

  std::string integerText, fractionText, exponentText;
  bool negativeExponent = false;
  if (section.hasExponent) {
    const int width = std::max(section.integerDigits, 1);
    int exponent = 0;
    if (magnitude != 0.0) {
      exponent = static_cast<int>(std::floor(std::log10(magnitude)));
      exponent = width > 1 ? static_cast<int>(std::floor(static_cast<double>(exponent) / width)) * width
                           : exponent - (width - 1);
    }
    std::string mantissa = fixedDigits(magnitude / std::pow(10.0, exponent), section.fractionDigits);
    if (magnitude != 0.0 &&
        static_cast<int>(mantissa.find('.') == std::string::npos ? mantissa.size() : mantissa.find('.')) > width) {
      exponent += width;
      mantissa = fixedDigits(magnitude / std::pow(10.0, exponent), section.fractionDigits);
    }
    const std::size_t point = mantissa.find('.');
    integerText = mantissa.substr(0, point);
    if (point != std::string::npos) fractionText = mantissa.substr(point + 1);
    negativeExponent = exponent < 0;
    exponentText = std::to_string(std::abs(exponent));
  } else {
    const std::string fixed = fixedDigits(magnitude, section.fractionDigits);
    const std::size_t point = fixed.find('.');
    integerText = fixed.substr(0, point);
    if (point != std::string::npos) fractionText = fixed.substr(point + 1);
  }
  if (integerText == "0") integerText.clear();

  // Trailing zeros of the fraction that "#" and "?" leave out.
  std::vector<Kind> fractionPlaces;
  bool inFraction = false, inExponent = false;
  for (const FormatToken& token : section.tokens) {
    if (token.kind == Kind::decimalPoint) inFraction = true;
    if (token.kind == Kind::exponent) inExponent = true, inFraction = false;
    if (inFraction && !inExponent &&
        (token.kind == Kind::digitZero || token.kind == Kind::digitHash || token.kind == Kind::digitSpace)) {
      fractionPlaces.push_back(token.kind);
    }
  }
  std::size_t keep = fractionText.size();
  while (keep > 0 && fractionText[keep - 1] == '0' && fractionPlaces[keep - 1] != Kind::digitZero) --keep;

  IntegerDigits integers(integerText, section.integerDigits, section.grouping, locale.thousandsSeparator);
  std::string exponentDigits = exponentText;
  while (static_cast<int>(exponentDigits.size()) < section.exponentDigits)
    exponentDigits.insert(exponentDigits.begin(), '0');
  std::size_t fractionAt = 0;
  int exponentSeen = 0;
  inExponent = false;
  bool pointSeen = false;
  std::string out;
  for (const FormatToken& token : section.tokens) {
    switch (token.kind) {
      case Kind::literal:
        out += token.text;
        break;
      case Kind::percent:
        out += '%';
        break;
      case Kind::general:
      case Kind::textPlaceholder: {
        std::string general = generalMagnitude(magnitude);
        replaceDecimalPoint(general, locale.decimalSeparator);
        out += general;
        break;
      }
      case Kind::decimalPoint:
        if (section.integerDigits == 0) out += integerText;
        out += locale.decimalSeparator;
        pointSeen = true;
        break;
      case Kind::exponent:
        if (section.integerDigits == 0 && !pointSeen) out += integerText;
        out += token.text;
        if (negativeExponent) {
          out += '-';
        } else if (token.showPlus) {
          out += '+';
        }
        inExponent = true;
        break;
      case Kind::digitZero:
      case Kind::digitHash:
      case Kind::digitSpace:
        if (inExponent) {
          // The first exponent placeholder takes the surplus digits.
          const int surplus = static_cast<int>(exponentDigits.size()) - section.exponentDigits;
          if (exponentSeen == 0) {
            out += exponentDigits.substr(0, static_cast<std::size_t>(surplus + 1));
          } else {
            out += exponentDigits[static_cast<std::size_t>(surplus + exponentSeen)];
          }
          ++exponentSeen;
        } else if (pointSeen) {
          if (fractionAt < keep) {
            out += fractionText[fractionAt];
          } else if (token.kind == Kind::digitZero) {
            out += '0';
          } else if (token.kind == Kind::digitSpace) {
            out += ' ';
          }
          ++fractionAt;
        } else {
          integers.emit(out, token.kind);
        }
        break;
      default:
        break;
    }
  }
  return out;
}

bool isTextSection(const NumberFormatCode& code, std::size_t index) {
  return index == 3 || (index > 0 && index + 1 == code.sections.size() && code.sections[index].hasText);
}

}  // namespace

std::string generalNumberText(double value, char decimalSeparator) {
  if (!std::isfinite(value)) return "#NUM!";
  std::string text = generalMagnitude(std::abs(value));
  replaceDecimalPoint(text, decimalSeparator);
  if (value < 0 && text != "0") text.insert(text.begin(), '-');
  return text;
}

DisplayText formatNumber(double value, const NumberFormatCode& code, const text::LocaleSettings& locale) {
  if (!std::isfinite(value)) return {"#NUM!", std::nullopt};
  std::size_t numeric = code.sections.size();
  while (numeric > 1 && isTextSection(code, numeric - 1)) --numeric;
  numeric = std::min<std::size_t>(numeric, 3);

  std::size_t chosen = 0;
  bool signShown = true;
  bool conditional = false;
  for (std::size_t i = 0; i < numeric; ++i) conditional |= code.sections[i].condition.has_value();
  if (conditional) {
    // The first section whose condition holds, else the first one without a condition.
    std::optional<std::size_t> match, fallback;
    for (std::size_t i = 0; i < numeric && !match; ++i) {
      const auto& condition = code.sections[i].condition;
      if (condition && condition->holds(value)) match = i;
      if (!condition && !fallback) fallback = i;
    }
    if (!match && !fallback) return {std::string(overflowText), std::nullopt};
    chosen = match ? *match : *fallback;
    // A section meant for negative numbers shows them without the sign.
    const auto& condition = code.sections[chosen].condition;
    if (condition && (condition->op == FormatCondition::Op::less || condition->op == FormatCondition::Op::lessEqual) &&
        condition->value <= 0.0) {
      signShown = false;
    }
    if (!match && chosen == 1 && value < 0) signShown = false;
  } else if (numeric >= 2 && value < 0) {
    chosen = 1, signShown = false;
  } else if (numeric >= 3 && value == 0) {
    chosen = 2;
  }
  const FormatSection& section = code.sections[chosen];
  DisplayText shown{{}, section.colour};
  if (section.isDate) {
    if (value < 0 || value >= lastDateSerial) return {std::string(overflowText), section.colour};
    shown.text = renderDate(value, section, locale.decimalSeparator);
    return shown;
  }
  shown.text = renderNumber(std::abs(value), section, locale);
  if (value < 0 && signShown) shown.text.insert(shown.text.begin(), '-');
  return shown;
}

DisplayText formatNumber(double value, std::string_view code, const text::LocaleSettings& locale) {
  return formatNumber(value, parseNumberFormat(code), locale);
}

DisplayText formatText(std::string_view text, const NumberFormatCode& code) {
  const FormatSection* section = nullptr;
  if (code.sections.size() >= 4) {
    section = &code.sections[3];
  } else if (code.sections.back().hasText) {
    section = &code.sections.back();
  }
  if (section == nullptr) return {std::string(text), std::nullopt};
  DisplayText shown{{}, section->colour};
  for (const FormatToken& token : section->tokens) {
    if (token.kind == Kind::textPlaceholder) {
      shown.text += text;
    } else if (token.kind == Kind::literal) {
      shown.text += token.text;
    }
  }
  return shown;
}

const NumberFormatCode& CellRenderer::code(std::string_view format) {
  auto it = codes_.find(std::string(format));
  if (it == codes_.end()) it = codes_.emplace(std::string(format), parseNumberFormat(format)).first;
  return it->second;
}

DisplayText CellRenderer::render(const CellView& cell) {
  switch (cell.kind) {
    case CellKind::empty:
      return {};
    case CellKind::number:
      if (cell.numberFormat.empty()) return {generalNumberText(cell.number, locale_.decimalSeparator), std::nullopt};
      return formatNumber(cell.number, code(cell.numberFormat), locale_);
    case CellKind::text:
      if (cell.numberFormat.empty()) return {std::string(cell.text), std::nullopt};
      return formatText(cell.text, code(cell.numberFormat));
    case CellKind::boolean:
      return {cell.number != 0.0 ? "TRUE" : "FALSE", std::nullopt};
    case CellKind::error:
      return {std::string(cell.text), std::nullopt};
  }
  return {};
}

}  // namespace orlenta::sheet
