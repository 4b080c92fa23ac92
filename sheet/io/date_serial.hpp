// Day serials (days from 30 December 1899, the fraction the time of day) and ISO 8601 texts.
#pragma once

#include <optional>
#include <string_view>

namespace orlenta::sheet::io {

// Days the 1904 date system's serials lie behind those of the 1900 system.
inline constexpr double date1904Offset = 1462.0;

// The serial of a calendar date (proleptic Gregorian).
[[nodiscard]] double dateSerial(int year, unsigned month, unsigned day);

struct IsoDateTime {
  double serial = 0.0;
  bool hasTime = false;
  bool hasSeconds = false;
};

// Reads "YYYY-MM-DD", optionally followed by "T" or a space and "HH:MM", "HH:MM:SS" or
// "HH:MM:SS.fff" and an optional "Z". Invalid calendar dates and other texts give nullopt.
// Any four-digit year is read; dates before 30 December 1899 give negative serials.
[[nodiscard]] std::optional<IsoDateTime> parseIsoDateTime(std::string_view text);

// Reads an ISO 8601 duration such as "PT12H30M00S" or "P1DT2H" as a fraction of days.
[[nodiscard]] std::optional<double> parseIsoDuration(std::string_view text);

}  // namespace orlenta::sheet::io
