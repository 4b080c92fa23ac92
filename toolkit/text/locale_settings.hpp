// The user's number and date conventions, passed to every text service so tests can pin them.
#pragma once

#include <string>

namespace orlenta::text {

struct LocaleSettings {
  char decimalSeparator = '.';
  char thousandsSeparator = ',';
  std::string shortDateFormat = "M/d/yy";
};

// Reads the separators and the short date format from the user's locale (LC_NUMERIC, LC_TIME).
LocaleSettings settingsFromUserLocale();

}  // namespace orlenta::text
