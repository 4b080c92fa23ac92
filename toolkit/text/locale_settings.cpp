#include "toolkit/text/locale_settings.hpp"

#include <langinfo.h>
#include <locale.h>

#include <memory>
#include <string_view>

#include "toolkit/text/date_pattern.hpp"

namespace orlenta::text {
namespace {

struct LocaleDeleter {
  void operator()(locale_t locale) const { freelocale(locale); }
};
using LocaleHandle = std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter>;

// A separator of the locale as one character: multi-byte blanks (no-break spaces) become ' ',
// any other multi-byte separator is not usable and gives 0.
char singleCharSeparator(std::string_view text) {
  if (text.size() == 1) return text[0];
  if (text == "\u00a0" || text == "\u202f" || text == "\u2009") return ' ';
  return 0;
}

}  // namespace

LocaleSettings settingsFromUserLocale() {
  // "" is the user's locale from the environment.
  return settingsFromLocale("");
}

LocaleSettings settingsFromLocale(const std::string& localeName) {
  LocaleSettings settings;
  // A locale object of its own, for this call only: the process locale stays as it is.
  // NOLINTNEXTLINE(modernize-use-nullptr): POSIX's null locale is (locale_t)0
  LocaleHandle locale(newlocale(LC_ALL_MASK, localeName.c_str(), static_cast<locale_t>(0)));
  if (!locale) return settings;

  const char decimal = singleCharSeparator(nl_langinfo_l(RADIXCHAR, locale.get()));
  if (decimal != 0) settings.decimalSeparator = decimal;
  const char thousands = singleCharSeparator(nl_langinfo_l(THOUSEP, locale.get()));
  if (thousands != 0 && thousands != settings.decimalSeparator) {
    settings.thousandsSeparator = thousands;
  } else {
    // No grouping character in the locale (as in "C"): the one that cannot be mistaken for the point.
    settings.thousandsSeparator = settings.decimalSeparator == ',' ? '.' : ',';
  }
  settings.shortDateFormat = datePatternFromStrftime(nl_langinfo_l(D_FMT, locale.get()), settings.shortDateFormat);
  return settings;
}

}  // namespace orlenta::text
