// Number format texts: the built-in formats of spreadsheet files and telling date formats apart.
#pragma once

#include <string>
#include <string_view>

namespace orlenta::sheet::io {

// The format text of a built-in number format id; empty (General) for ids without one.
// Locale-dependent date ids are given a neutral date or time format so they stay dates.
[[nodiscard]] std::string builtinNumberFormat(int id);

// True when the format shows a date, a time or both.
[[nodiscard]] bool isDateFormat(std::string_view format);
// True when the format shows a day, a month or a year (not only a time of day).
[[nodiscard]] bool hasDateParts(std::string_view format);

// The formats given to dates read from text files.
inline constexpr std::string_view isoDateFormat = "yyyy-mm-dd";
inline constexpr std::string_view isoDateTimeFormat = "yyyy-mm-dd hh:mm:ss";
inline constexpr std::string_view isoDateMinuteFormat = "yyyy-mm-dd hh:mm";
inline constexpr std::string_view isoTimeFormat = "hh:mm:ss";

}  // namespace orlenta::sheet::io
