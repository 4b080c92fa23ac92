#include "sheet/io/date_serial.hpp"

#include <charconv>

#include "toolkit/text/civil_date.hpp"

namespace orlenta::sheet::io {
namespace {

// Reads exactly `count` digits at text[pos].
std::optional<unsigned> digits(std::string_view text, std::size_t pos, std::size_t count) {
  if (pos + count > text.size()) return std::nullopt;
  unsigned value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return value;
}

}  // namespace

double dateSerial(int year, unsigned month, unsigned day) {
  return static_cast<double>(text::serialOfCivilDate(year, static_cast<int>(month), static_cast<int>(day)));
}

std::optional<IsoDateTime> parseIsoDateTime(std::string_view text) {
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = digits(text, 0, 4);
  const auto month = digits(text, 5, 2);
  const auto day = digits(text, 8, 2);
  if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 ||
      *day > static_cast<unsigned>(text::daysInMonth(*year, static_cast<int>(*month))))
    return std::nullopt;
  IsoDateTime result;
  result.serial = dateSerial(static_cast<int>(*year), *month, *day);
  if (text.size() == 10) return result;
  if (text[10] != 'T' && text[10] != ' ') return std::nullopt;
  const auto hour = digits(text, 11, 2);
  if (!hour || text.size() < 16 || text[13] != ':') return std::nullopt;
  const auto minute = digits(text, 14, 2);
  if (!minute || *hour > 23 || *minute > 59) return std::nullopt;
  double seconds = 0.0;
  std::size_t pos = 16;
  if (pos < text.size() && text[pos] == ':') {
    const auto whole = digits(text, pos + 1, 2);
    if (!whole || *whole > 59) return std::nullopt;
    seconds = *whole;
    pos += 3;
    result.hasSeconds = true;
    if (pos < text.size() && text[pos] == '.') {
      std::size_t end = pos + 1;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      if (end == pos + 1) return std::nullopt;
      double fraction = 0.0;
      const std::string_view part = text.substr(pos, end - pos);
      std::from_chars(part.data(), part.data() + part.size(), fraction);
      seconds += fraction;
      pos = end;
    }
  }
  if (pos < text.size() && text[pos] == 'Z') ++pos;
  if (pos != text.size()) return std::nullopt;
  result.hasTime = true;
  result.serial += (*hour * 3600.0 + *minute * 60.0 + seconds) / 86400.0;
  return result;
}

std::optional<double> parseIsoDuration(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  if (text.empty() || text[0] != 'P') return std::nullopt;
  text.remove_prefix(1);
  double seconds = 0.0;
  bool inTime = false;
  bool any = false;
  while (!text.empty()) {
    if (text[0] == 'T') {
      inTime = true;
      text.remove_prefix(1);
      continue;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() + text.size() || value < 0) return std::nullopt;
    const char unit = *end;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
    any = true;
    if (unit == 'D' && !inTime)
      seconds += value * 86400.0;
    else if (unit == 'H' && inTime)
      seconds += value * 3600.0;
    else if (unit == 'M' && inTime)
      seconds += value * 60.0;
    else if (unit == 'S' && inTime)
      seconds += value;
    else
      return std::nullopt;
  }
  if (!any) return std::nullopt;
  const double days = seconds / 86400.0;
  return negative ? -days : days;
}

}  // namespace orlenta::sheet::io
