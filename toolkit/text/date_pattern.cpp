#include "toolkit/text/date_pattern.hpp"

namespace orlenta::text {
namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string datePatternFromStrftime(std::string_view strftimeFormat, const std::string& fallback) {
  std::string pattern;
  bool hasToken = false;
  for (std::size_t i = 0; i < strftimeFormat.size(); ++i) {
    const char c = strftimeFormat[i];
    if (c != '%') {
      if (isAsciiLetter(c) || c == '"' || c == '\'') {
        // Quoted so that it stays text; a quote character itself cannot be quoted, drop it.
        if (c != '"' && c != '\'') pattern += std::string("\"") + c + "\"";
      } else {
        pattern.push_back(c);
      }
      continue;
    }
    if (++i >= strftimeFormat.size()) return fallback;
    bool unpadded = false;
    // glibc flags and modifiers: '-' drops the padding, the others do not change the fields.
    while (i < strftimeFormat.size() &&
           (strftimeFormat[i] == '-' || strftimeFormat[i] == '_' || strftimeFormat[i] == '0' ||
            strftimeFormat[i] == '^' || strftimeFormat[i] == '#' || strftimeFormat[i] == 'E' ||
            strftimeFormat[i] == 'O')) {
      if (strftimeFormat[i] == '-') unpadded = true;
      ++i;
    }
    if (i >= strftimeFormat.size()) return fallback;
    switch (strftimeFormat[i]) {
      case 'd':
        pattern += unpadded ? "d" : "dd";
        break;
      case 'e':
        pattern += "d";
        break;
      case 'm':
        pattern += unpadded ? "M" : "MM";
        break;
      case 'y':
        pattern += "yy";
        break;
      case 'Y':
        pattern += "yyyy";
        break;
      case 'b':
      case 'h':
        pattern += "MMM";
        break;
      case 'B':
        pattern += "MMMM";
        break;
      case 'a':
        pattern += "ddd";
        break;
      case 'A':
        pattern += "dddd";
        break;
      case 'D':
        pattern += "MM/dd/yy";
        break;
      case 'F':
        pattern += "yyyy-MM-dd";
        break;
      case 'n':
        pattern += "\n";
        continue;
      case 't':
        pattern += "\t";
        continue;
      case '%':
        pattern += "%";
        continue;
      default:
        return fallback;
    }
    hasToken = true;
  }
  return hasToken ? pattern : fallback;
}

}  // namespace orlenta::text
