#include "toolkit/text/locale_settings.hpp"

#include <gtest/gtest.h>
#include <locale.h>

#include <clocale>
#include <cstring>
#include <string>

#include "toolkit/text/date_pattern.hpp"

namespace orlenta::text {
namespace {

TEST(DatePattern, MapsTheCLibraryDateFormats) {
  const std::string fallback = "M/d/yy";
  EXPECT_EQ(datePatternFromStrftime("%m/%d/%y", fallback), "MM/dd/yy");
  EXPECT_EQ(datePatternFromStrftime("%m/%d/%Y", fallback), "MM/dd/yyyy");
  EXPECT_EQ(datePatternFromStrftime("%d.%m.%Y", fallback), "dd.MM.yyyy");
  EXPECT_EQ(datePatternFromStrftime("%Y-%m-%d", fallback), "yyyy-MM-dd");
  EXPECT_EQ(datePatternFromStrftime("%-d/%-m/%y", fallback), "d/M/yy");
  EXPECT_EQ(datePatternFromStrftime("%F", fallback), "yyyy-MM-dd");
  EXPECT_EQ(datePatternFromStrftime("%e %b %Y", fallback), "d MMM yyyy");
  EXPECT_EQ(datePatternFromStrftime("%Y. %m. %d.", fallback), "yyyy. MM. dd.");
  EXPECT_EQ(datePatternFromStrftime("%d de %B", fallback), "dd \"d\"\"e\" MMMM");
  EXPECT_EQ(datePatternFromStrftime("%H:%M", fallback), fallback);
  EXPECT_EQ(datePatternFromStrftime("", fallback), fallback);
  EXPECT_EQ(datePatternFromStrftime("%d/%", fallback), fallback);
}

TEST(SettingsFromUserLocale, LeavesTheProcessLocaleAlone) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  const LocaleSettings settings = settingsFromUserLocale();
  EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), before);
  EXPECT_NE(settings.decimalSeparator, 0);
  EXPECT_NE(settings.thousandsSeparator, settings.decimalSeparator);
  EXPECT_FALSE(settings.shortDateFormat.empty());
}

TEST(SettingsFromLocale, ReadsTheNamedLocale) {
  const LocaleSettings c = settingsFromLocale("C");
  EXPECT_EQ(c.decimalSeparator, '.');
  EXPECT_EQ(c.thousandsSeparator, ',');  // "C" has none
  EXPECT_EQ(c.shortDateFormat, "MM/dd/yy");

  const LocaleSettings missing = settingsFromLocale("xx_NOWHERE.UTF-8");
  EXPECT_EQ(missing.decimalSeparator, '.');
  EXPECT_EQ(missing.shortDateFormat, "M/d/yy");
}

TEST(SettingsFromLocale, GermanSeparatorsWhenInstalled) {
  const auto none = static_cast<locale_t>(0);  // NOLINT(modernize-use-nullptr): POSIX's null locale
  locale_t probe = newlocale(LC_ALL_MASK, "de_DE.UTF-8", none);
  if (probe == none) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  freelocale(probe);
  const LocaleSettings german = settingsFromLocale("de_DE.UTF-8");
  EXPECT_EQ(german.decimalSeparator, ',');
  EXPECT_EQ(german.thousandsSeparator, '.');
  EXPECT_EQ(german.shortDateFormat, "dd.MM.yyyy");
}

}  // namespace
}  // namespace orlenta::text
