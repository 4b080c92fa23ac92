// The user's number and date conventions, passed to every text service so tests can pin them.
#pragma once

#include <string>

namespace orlenta::text {

struct LocaleSettings {
  char decimalSeparator = '.';
  char thousandsSeparator = ',';
  std::string shortDateFormat = "M/d/yy";
};

// Reads the separators and the short date format from the user's locale (LC_NUMERIC, LC_TIME
// from the environment) without touching the process's locale. A no-break space separator
// becomes ' '; a locale with no thousands separator gets ',' (or '.' when the decimal
// separator is ','); the date format is D_FMT in formatDate's tokens, "M/d/yy" when the locale
// cannot be read or its D_FMT has no date field.
LocaleSettings settingsFromUserLocale();

// The same for a named locale ("de_DE.UTF-8"); the defaults when it is not installed.
LocaleSettings settingsFromLocale(const std::string& localeName);

}  // namespace orlenta::text
