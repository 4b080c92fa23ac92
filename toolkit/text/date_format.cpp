#include <array>
#include <cmath>
#include <cstdint>

#include "toolkit/text/civil_date.hpp"
#include "toolkit/text/number_format.hpp"

namespace orlenta::text {
namespace {

// Serials beyond this many days either side of the origin give an empty text.
constexpr double maxSerialDays = 1e9;

std::string twoDigits(std::int64_t value) {
  const auto v = static_cast<int>(((value % 100) + 100) % 100);
  return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string yearText(std::int64_t year) {
  std::string digits = std::to_string(year < 0 ? -year : year);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return (year < 0 ? "-" : "") + digits;
}

}  // namespace

std::string formatDate(std::string_view dateFormat, double serial) {
  if (!std::isfinite(serial) || std::fabs(serial) > maxSerialDays) return "";
  // The integer part is the day whatever the sign; the fraction only carries the time of day.
  const auto serialDay = static_cast<std::int64_t>(std::trunc(serial));
  const CivilDate date = civilDateOfSerial(serialDay);

  std::string text;
  for (std::size_t i = 0; i < dateFormat.size();) {
    const char c = lower(dateFormat[i]);
    if (dateFormat[i] == '"' || dateFormat[i] == '\'') {
      const std::size_t close = dateFormat.find(dateFormat[i], i + 1);
      const std::size_t end = close == std::string_view::npos ? dateFormat.size() : close;
      text.append(dateFormat.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    if (c != 'd' && c != 'm' && c != 'y') {
      text.push_back(dateFormat[i++]);
      continue;
    }
    std::size_t run = 1;
    while (i + run < dateFormat.size() && lower(dateFormat[i + run]) == c) ++run;
    i += run;
    if (c == 'd') {
      if (run == 1)
        text += std::to_string(date.day);
      else if (run == 2)
        text += twoDigits(date.day);
      else if (run == 3)
        text += dayNames[static_cast<std::size_t>(date.weekday)].substr(0, 3);
      else
        text += dayNames[static_cast<std::size_t>(date.weekday)];
    } else if (c == 'm') {
      if (run == 1)
        text += std::to_string(date.month);
      else if (run == 2)
        text += twoDigits(date.month);
      else if (run == 3)
        text += monthNames[static_cast<std::size_t>(date.month - 1)].substr(0, 3);
      else
        text += monthNames[static_cast<std::size_t>(date.month - 1)];
    } else {
      text += run <= 2 ? twoDigits(date.year) : yearText(date.year);
    }
  }
  return text;
}

}  // namespace orlenta::text
