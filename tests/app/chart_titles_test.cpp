#include "app/chart_titles.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orlenta::app {
namespace {

// Every title and label the dialogs write, letter for letter (double blanks and trailing blanks included).
TEST(ChartTitles, DialogTexts) {
  text::LocaleSettings comma;
  comma.decimalSeparator = ',';
  const struct {
    std::string actual;
    const char* expected;
  } cases[] = {
      {movingAverageTitle(10, 30, 123.456),
       "Red  Moving Average : 10  Blue  Moving Average : 30  PAST PROFIT :   123.46"},
      {movingAverageTitle(5, 5, -0.5, comma),
       "Red  Moving Average : 5  Blue  Moving Average : 5  PAST PROFIT :    -0,50"},
      {rsiTitle(9, 70, 30, 12345.678), "RSI Length : 9  TOP Level : 70  BOTTOM Level : 30  PAST PROFIT : 12345.68"},
      {macdTitle(10, 26, 10, 0.0), "MACD  : 10,26 ENVELOPE : 10  PAST PROFIT :     0.00"},
      {smoothTitle(7), "SMOOTH:7P "},
      {zigZagTitle(3.5), "ZZG:3.5% "},
      {zigZagTitle(10.0), "ZZG:10% "},
      {zigZagTitle(3.5, comma), "ZZG:3,5% "},
      {detrendTitle(2), "DETREND :2P "},
      {differenceTitle(12), "DIFF ORDER:12"},
      {logTitle(), "LOG TRANSFORMATION"},
      {searchProfitLabel(3521.951), " 3521.95"},
      {macdSearchProfitLabel(2681.6704), "2681.670"},
      {macdSearchProfitLabel(-1.5), "  -1.500"},
      {macdSearchAnnouncement(4704), "Running 4704 tests Now Testing "},
      {macdSearchAnnouncement(0), "Running 0 tests Now Testing "},
      {macdSearchAnnouncement(4000000000000), "Running 4000000000000 tests Now Testing "},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

}  // namespace
}  // namespace orlenta::app
