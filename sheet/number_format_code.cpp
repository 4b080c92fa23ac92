#include "sheet/number_format_code.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace orlenta::sheet {
namespace {

using Kind = FormatTokenKind;

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (lower(text[at + i]) != lower(word[i])) return false;
  }
  return true;
}

// The eight named colours and the first entries of the indexed palette.
std::optional<std::uint32_t> namedColour(std::string_view name) {
  struct Named {
    std::string_view name;
    std::uint32_t rgb;
  };
  static constexpr std::array<Named, 8> named{{{"black", 0x000000},
                                               {"white", 0xFFFFFF},
                                               {"red", 0xFF0000},
                                               {"green", 0x00FF00},
                                               {"blue", 0x0000FF},
                                               {"yellow", 0xFFFF00},
                                               {"magenta", 0xFF00FF},
                                               {"cyan", 0x00FFFF}}};
  for (const auto& n : named) {
    if (name.size() == n.name.size() && startsWithNoCase(name, 0, n.name)) return n.rgb;
  }
  if (startsWithNoCase(name, 0, "color")) {
    int index = 0;
    const auto digits = name.substr(5);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (error == std::errc{} && end == digits.data() + digits.size() && index >= 1 && index <= 8) {
      return named[static_cast<std::size_t>(index - 1)].rgb;
    }
  }
  return std::nullopt;
}

std::optional<FormatCondition> parseCondition(std::string_view text) {
  using Op = FormatCondition::Op;
  FormatCondition condition;
  std::size_t length = 1;
  if (text.starts_with("<=")) {
    condition.op = Op::lessEqual, length = 2;
  } else if (text.starts_with(">=")) {
    condition.op = Op::greaterEqual, length = 2;
  } else if (text.starts_with("<>")) {
    condition.op = Op::notEqual, length = 2;
  } else if (text.starts_with("<")) {
    condition.op = Op::less;
  } else if (text.starts_with(">")) {
    condition.op = Op::greater;
  } else if (text.starts_with("=")) {
    condition.op = Op::equal;
  } else {
    return std::nullopt;
  }
  const auto number = text.substr(length);
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), condition.value);
  if (error != std::errc{} || end != number.data() + number.size()) return std::nullopt;
  return condition;
}

// Commas stay separate literal tokens marked by this width until the section's kind is known.
constexpr int commaMark = -1;

void addLiteral(FormatSection& section, std::string_view text) {
  if (!section.tokens.empty() && section.tokens.back().kind == Kind::literal &&
      section.tokens.back().width != commaMark) {
    section.tokens.back().text += text;
  } else {
    section.tokens.push_back({Kind::literal, std::string(text)});
  }
}

// "[...]": colour, condition, elapsed time, currency and locale, or ignored.
void readBracket(FormatSection& section, std::string_view inner) {
  if (const auto colour = namedColour(inner)) {
    section.colour = colour;
  } else if (const auto condition = parseCondition(inner)) {
    section.condition = condition;
  } else if (!inner.empty() && std::all_of(inner.begin(), inner.end(), [](char c) { return lower(c) == 'h'; })) {
    section.tokens.push_back({Kind::elapsedHours, {}, static_cast<int>(inner.size())});
  } else if (!inner.empty() && std::all_of(inner.begin(), inner.end(), [](char c) { return lower(c) == 'm'; })) {
    section.tokens.push_back({Kind::elapsedMinutes, {}, static_cast<int>(inner.size())});
  } else if (!inner.empty() && std::all_of(inner.begin(), inner.end(), [](char c) { return lower(c) == 's'; })) {
    section.tokens.push_back({Kind::elapsedSeconds, {}, static_cast<int>(inner.size())});
  } else if (inner.starts_with("$")) {
    // [$EUR-407]: the currency text before the locale code.
    const auto symbol =
        inner.substr(1, inner.find('-') == std::string_view::npos ? std::string_view::npos : inner.find('-') - 1);
    if (!symbol.empty()) addLiteral(section, symbol);
  }
}

bool isDatePart(Kind kind) {
  switch (kind) {
    case Kind::year:
    case Kind::month:
    case Kind::day:
    case Kind::hour:
    case Kind::minute:
    case Kind::second:
    case Kind::elapsedHours:
    case Kind::elapsedMinutes:
    case Kind::elapsedSeconds:
    case Kind::amPm:
      return true;
    default:
      return false;
  }
}

bool isDigit(Kind kind) { return kind == Kind::digitZero || kind == Kind::digitHash || kind == Kind::digitSpace; }

char letterOf(Kind kind) {
  switch (kind) {
    case Kind::year:
      return 'y';
    case Kind::month:
    case Kind::minute:
      return 'm';
    case Kind::day:
      return 'd';
    case Kind::hour:
      return 'h';
    default:
      return 's';
  }
}

char numericSymbol(Kind kind) {
  switch (kind) {
    case Kind::decimalPoint:
      return '.';
    case Kind::percent:
      return '%';
    case Kind::digitZero:
      return '0';
    case Kind::digitHash:
      return '#';
    default:
      return '?';
  }
}

// A date section: tells minutes from months, reads ".00" after seconds as fractional seconds
// and turns anything numeric into literal text.
void finishDateSection(FormatSection& section) {
  auto& tokens = section.tokens;
  auto neighbour = [&](std::size_t from, int step, auto wanted) {
    for (auto i = static_cast<std::ptrdiff_t>(from) + step; i >= 0 && i < static_cast<std::ptrdiff_t>(tokens.size());
         i += step) {
      const Kind kind = tokens[static_cast<std::size_t>(i)].kind;
      if (kind == Kind::literal) continue;
      return wanted(kind);
    }
    return false;
  };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != Kind::month || tokens[i].width > 2) continue;
    const bool afterHour = neighbour(i, -1, [](Kind k) { return k == Kind::hour || k == Kind::elapsedHours; });
    const bool beforeSecond = neighbour(i, 1, [](Kind k) { return k == Kind::second || k == Kind::elapsedSeconds; });
    if (afterHour || beforeSecond) tokens[i].kind = Kind::minute;
  }
  std::vector<FormatToken> out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    FormatToken& token = tokens[i];
    if (token.kind == Kind::decimalPoint && i + 1 < tokens.size() && tokens[i + 1].kind == Kind::digitZero) {
      int width = 0;
      while (i + 1 < tokens.size() && tokens[i + 1].kind == Kind::digitZero && width < 3) ++width, ++i;
      out.push_back({Kind::fractionSeconds, {}, width});
      continue;
    }
    if (token.kind == Kind::decimalPoint || isDigit(token.kind) || token.kind == Kind::percent ||
        token.kind == Kind::exponent) {
      std::string text = token.text;
      if (text.empty()) text.push_back(numericSymbol(token.kind));
      if (!out.empty() && out.back().kind == Kind::literal) {
        out.back().text += text;
      } else {
        out.push_back({Kind::literal, text});
      }
      continue;
    }
    out.push_back(std::move(token));
  }
  tokens = std::move(out);
}

// A number section: thousands grouping and scaling from the commas, placeholder counts; date
// letters become literal text.
void finishNumberSection(FormatSection& section) {
  auto& tokens = section.tokens;
  for (std::size_t at = 0; at < tokens.size(); ++at) {
    if (tokens[at].width != commaMark) continue;
    // A comma between digit placeholders groups thousands; one after the last integer digit
    // (before the point or the end of the digits) scales by 1000.
    bool digitBefore = false, digitAfter = false;
    for (std::size_t i = 0; i < at && i < tokens.size(); ++i) digitBefore |= isDigit(tokens[i].kind);
    for (std::size_t i = at; i < tokens.size(); ++i) {
      if (tokens[i].kind == Kind::decimalPoint || tokens[i].kind == Kind::exponent) break;
      if (isDigit(tokens[i].kind)) {
        digitAfter = true;
        break;
      }
    }
    if (digitBefore && digitAfter) {
      section.grouping = true;
    } else if (digitBefore) {
      ++section.scaleThousands;
    }
  }
  std::erase_if(tokens, [](const FormatToken& token) { return token.width == commaMark; });
  bool afterPoint = false, afterExponent = false;
  for (FormatToken& token : tokens) {
    if (isDatePart(token.kind)) {
      token.text.assign(static_cast<std::size_t>(token.width), letterOf(token.kind));
      token.kind = Kind::literal;
      continue;
    }
    switch (token.kind) {
      case Kind::decimalPoint:
        if (afterPoint || afterExponent) {
          token.kind = Kind::literal;
          token.text.assign(1, '.');
        } else {
          afterPoint = true, section.hasDecimalPoint = true;
        }
        break;
      case Kind::exponent:
        if (afterExponent) {
          token.kind = Kind::literal;
        } else {
          afterExponent = true, section.hasExponent = true;
        }
        break;
      case Kind::percent:
        ++section.percentCount;
        break;
      case Kind::digitZero:
      case Kind::digitHash:
      case Kind::digitSpace:
        if (afterExponent) {
          ++section.exponentDigits;
        } else if (afterPoint) {
          ++section.fractionDigits;
        } else {
          ++section.integerDigits;
        }
        break;
      default:
        break;
    }
  }
}

FormatSection parseSection(std::string_view code) {
  FormatSection section;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    const char l = lower(c);
    if (c == '"') {
      const std::size_t end = code.find('"', i + 1);
      addLiteral(section, code.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1));
      if (end == std::string_view::npos) break;
      i = end;
    } else if (c == '\\' || c == '!') {
      if (i + 1 < code.size()) addLiteral(section, code.substr(++i, 1));
    } else if (c == '_') {
      addLiteral(section, " ");
      ++i;
    } else if (c == '*') {
      ++i;  // fill character: the grid does not pad cells
    } else if (c == '[') {
      const std::size_t end = code.find(']', i + 1);
      if (end == std::string_view::npos) break;
      readBracket(section, code.substr(i + 1, end - i - 1));
      i = end;
    } else if (c == '0') {
      section.tokens.push_back(FormatToken{Kind::digitZero, {}});
    } else if (c == '#') {
      section.tokens.push_back(FormatToken{Kind::digitHash, {}});
    } else if (c == '?') {
      section.tokens.push_back(FormatToken{Kind::digitSpace, {}});
    } else if (c == '.') {
      section.tokens.push_back(FormatToken{Kind::decimalPoint, {}});
    } else if (c == ',') {
      section.tokens.push_back({Kind::literal, ",", commaMark});
    } else if (c == '%') {
      section.tokens.push_back(FormatToken{Kind::percent, {}});
    } else if (l == 'e' && i + 1 < code.size() && (code[i + 1] == '+' || code[i + 1] == '-')) {
      section.tokens.push_back({Kind::exponent, std::string(1, c), 1, code[i + 1] == '+'});
      ++i;
    } else if (c == '@') {
      section.tokens.push_back(FormatToken{Kind::textPlaceholder, {}});
      section.hasText = true;
    } else if (startsWithNoCase(code, i, "general")) {
      section.tokens.push_back(FormatToken{Kind::general, {}});
      section.hasGeneral = true;
      i += 6;
    } else if (startsWithNoCase(code, i, "am/pm")) {
      section.tokens.push_back({Kind::amPm, std::string(code.substr(i, 5))});
      i += 4;
    } else if (startsWithNoCase(code, i, "a/p")) {
      section.tokens.push_back({Kind::amPm, std::string(code.substr(i, 3))});
      i += 2;
    } else if (l == 'y' || l == 'm' || l == 'd' || l == 'h' || l == 's') {
      std::size_t end = i;
      while (end < code.size() && lower(code[end]) == l) ++end;
      const int width = static_cast<int>(end - i);
      const Kind kind = l == 'y'   ? Kind::year
                        : l == 'm' ? Kind::month
                        : l == 'd' ? Kind::day
                        : l == 'h' ? Kind::hour
                                   : Kind::second;
      int shown = width;
      if (kind == Kind::year) shown = width <= 2 ? 2 : 4;
      if (kind == Kind::month) shown = std::min(width, 5);
      if (kind == Kind::day) shown = std::min(width, 4);
      if (kind == Kind::hour || kind == Kind::second) shown = std::min(width, 2);
      section.tokens.push_back({kind, {}, shown});
      i = end - 1;
    } else {
      addLiteral(section, code.substr(i, 1));
    }
  }
  bool dateParts = false, monthOnly = false, digits = false;
  for (const FormatToken& token : section.tokens) {
    if (token.kind == Kind::month) {
      monthOnly = true;
    } else if (isDatePart(token.kind)) {
      dateParts = true;
    }
    digits |= isDigit(token.kind);
  }
  section.isDate = !section.hasGeneral && (dateParts || (monthOnly && !digits));
  if (section.isDate) {
    for (FormatToken& token : section.tokens) {
      if (token.width == commaMark) token.width = 1;
    }
    finishDateSection(section);
  } else {
    finishNumberSection(section);
  }
  return section;
}

// Splits at the semicolons outside quotes, escapes and brackets.
std::vector<std::string_view> splitSections(std::string_view code) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  bool quoted = false, bracket = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (quoted) {
      quoted = c != '"';
    } else if (bracket) {
      bracket = c != ']';
    } else if (c == '"') {
      quoted = true;
    } else if (c == '[') {
      bracket = true;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;
    } else if (c == ';') {
      parts.push_back(code.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(code.substr(start));
  return parts;
}

}  // namespace

bool FormatCondition::holds(double v) const {
  switch (op) {
    case Op::less:
      return v < value;
    case Op::lessEqual:
      return v <= value;
    case Op::greater:
      return v > value;
    case Op::greaterEqual:
      return v >= value;
    case Op::equal:
      return v == value;
    case Op::notEqual:
      return v != value;
  }
  return false;
}

NumberFormatCode parseNumberFormat(std::string_view code) {
  NumberFormatCode parsed;
  if (code.empty()) code = "General";
  for (const std::string_view part : splitSections(code)) parsed.sections.push_back(parseSection(part));
  return parsed;
}

}  // namespace orlenta::sheet
