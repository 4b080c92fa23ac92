#include "toolkit/text/locale_settings.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace orlenta::text
