#include "sheet/io/number_formats.hpp"

#include <cctype>
#include <vector>

namespace orlenta::sheet::io {
namespace {

enum class Token { day, month, minute, year, hour, second, ambiguousM };

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The date and time tokens of a format, with quoted text, escapes and colour or locale
// brackets skipped and each "m" resolved to month or minute by its neighbours.
std::vector<Token> dateTokens(std::string_view format) {
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = lower(format[i]);
    if (c == '"') {
      const std::size_t close = format.find('"', i + 1);
      if (close == std::string_view::npos) break;
      i = close;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;
    } else if (c == '[') {
      const std::size_t close = format.find(']', i + 1);
      if (close == std::string_view::npos) break;
      const std::string_view inside = format.substr(i + 1, close - i - 1);
      bool elapsed = !inside.empty();
      for (char k : inside)
        elapsed = elapsed && (lower(k) == lower(inside[0])) && (lower(k) == 'h' || lower(k) == 'm' || lower(k) == 's');
      if (elapsed) {
        const char unit = lower(inside[0]);
        tokens.push_back(unit == 'h' ? Token::hour : unit == 'm' ? Token::minute : Token::second);
      }
      i = close;
    } else if (c == 'd' || c == 'y' || c == 'h' || c == 's' || c == 'm') {
      std::size_t end = i;
      while (end + 1 < format.size() && lower(format[end + 1]) == c) ++end;
      i = end;
      switch (c) {
        case 'd':
          tokens.push_back(Token::day);
          break;
        case 'y':
          tokens.push_back(Token::year);
          break;
        case 'h':
          tokens.push_back(Token::hour);
          break;
        case 's':
          tokens.push_back(Token::second);
          break;
        default:
          tokens.push_back(Token::ambiguousM);
          break;
      }
    } else if (c == 'a') {
      // AM/PM and A/P markers.
      std::string word;
      for (std::size_t k = i; k < format.size() && k < i + 5; ++k) word += lower(format[k]);
      if (word.rfind("am/pm", 0) == 0)
        i += 4;
      else if (word.rfind("a/p", 0) == 0)
        i += 2;
    }
  }
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k] != Token::ambiguousM) continue;
    const bool afterHour = k > 0 && tokens[k - 1] == Token::hour;
    const bool beforeSecond = k + 1 < tokens.size() && tokens[k + 1] == Token::second;
    tokens[k] = (afterHour || beforeSecond) ? Token::minute : Token::month;
  }
  return tokens;
}

}  // namespace

std::string builtinNumberFormat(int id) {
  switch (id) {
    case 1:
      return "0";
    case 2:
      return "0.00";
    case 3:
      return "#,##0";
    case 4:
      return "#,##0.00";
    case 5:
      return "$#,##0_);($#,##0)";
    case 6:
      return "$#,##0_);[Red]($#,##0)";
    case 7:
      return "$#,##0.00_);($#,##0.00)";
    case 8:
      return "$#,##0.00_);[Red]($#,##0.00)";
    case 9:
      return "0%";
    case 10:
      return "0.00%";
    case 11:
      return "0.00E+00";
    case 12:
      return "# ?/?";
    case 13:
      return "# ?\?/??";
    case 14:
      return "mm-dd-yy";
    case 15:
      return "d-mmm-yy";
    case 16:
      return "d-mmm";
    case 17:
      return "mmm-yy";
    case 18:
      return "h:mm AM/PM";
    case 19:
      return "h:mm:ss AM/PM";
    case 20:
      return "h:mm";
    case 21:
      return "h:mm:ss";
    case 22:
      return "m/d/yy h:mm";
    case 37:
      return "#,##0 ;(#,##0)";
    case 38:
      return "#,##0 ;[Red](#,##0)";
    case 39:
      return "#,##0.00;(#,##0.00)";
    case 40:
      return "#,##0.00;[Red](#,##0.00)";
    case 41:
      return R"(_(* #,##0_);_(* \(#,##0\);_(* "-"_);_(@_))";
    case 42:
      return R"(_("$"* #,##0_);_("$"* \(#,##0\);_("$"* "-"_);_(@_))";
    case 43:
      return R"(_(* #,##0.00_);_(* \(#,##0.00\);_(* "-"??_);_(@_))";
    case 44:
      return R"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))";
    case 45:
      return "mm:ss";
    case 46:
      return "[h]:mm:ss";
    case 47:
      return "mmss.0";
    case 48:
      return "##0.0E+0";
    case 49:
      return "@";
    default:
      break;
  }
  // Ids whose format depends on an East Asian locale: dates, and times for 32 to 35.
  if (id >= 32 && id <= 35) return std::string(isoTimeFormat);
  if ((id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return std::string(isoDateFormat);
  return {};
}

bool isDateFormat(std::string_view format) { return !dateTokens(format).empty(); }

bool hasDateParts(std::string_view format) {
  for (Token t : dateTokens(format))
    if (t == Token::day || t == Token::month || t == Token::year) return true;
  return false;
}

}  // namespace orlenta::sheet::io
