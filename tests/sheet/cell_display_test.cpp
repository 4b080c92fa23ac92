// Values as the grid shows them through their number formats.
#include "sheet/cell_display.hpp"

#include <gtest/gtest.h>

namespace orlenta::sheet {
namespace {

constexpr std::uint32_t red = 0xFF0000;
constexpr std::uint32_t blue = 0x0000FF;

TEST(CellDisplay, FormatsNumbersAsASpreadsheetShowsThem) {
  struct Case {
    double value;
    const char* format;
    const char* shown;
  };
  const Case cases[] = {
      // General
      {0, "General", "0"},
      {112, "General", "112"},
      {-2.5, "General", "-2.5"},
      {1.0 / 3.0, "General", "0.333333333"},
      {123456.789012, "General", "123456.789"},
      {12345678901.0, "General", "12345678901"},
      {123456789012.0, "General", "1.23457E+11"},
      {0.00001234, "General", "0.00001234"},
      {1.23456789e-7, "General", "1.23457E-07"},
      {1e20, "General", "1E+20"},
      {0.1 + 0.2, "General", "0.3"},
      // Fixed decimals, grouping, rounding half away from zero
      {3.14159, "0.00", "3.14"},
      {2.005, "0.00", "2.01"},
      {0.5, "0", "1"},
      {-0.4, "0", "-0"},
      {1234567.891, "#,##0", "1,234,568"},
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {999.5, "#,##0", "1,000"},
      {0, "#,##0", "0"},
      {0.5, "#.00", ".50"},
      {5, "#.##", "5."},
      {5, ".00", "5.00"},
      {7, "000", "007"},
      {1.5, "0.0#", "1.5"},
      {1.25, "0.0#", "1.25"},
      {1.5, "?.??", "1.5 "},
      {12345678, "0.0,,", "12.3"},
      {5551234, "000-0000", "555-1234"},
      // Percent and scientific
      {0.1234, "0.00%", "12.34%"},
      {1, "0%", "100%"},
      {12345, "0.00E+00", "1.23E+04"},
      {0.000123, "0.00E+00", "1.23E-04"},
      {0, "0.00E+00", "0.00E+00"},
      {9.999, "0.0E+0", "1.0E+1"},
      {12345, "##0.0E+0", "12.3E+3"},
      // Literals, escapes, currency
      {5, "\"$\"#,##0.00", "$5.00"},
      {-5, "$#,##0.00", "-$5.00"},
      {5, "0\" kg\"", "5 kg"},
      {5, "0\\h", "5h"},
      {5, "_(0_)", " 5 "},
      {5, "[$EUR-407] 0.00", "EUR 5.00"},
      {5, "[$-409]0", "5"},
      // Sections
      {5, "0;(0)", "5"},
      {-5, "0;(0)", "(5)"},
      {0, "0.0;-0.0;\"zero\"", "zero"},
      {-3, "0;;", ""},
      {150, "[>100]\"big\";0", "big"},
      {50, "[>100]\"big\";0", "50"},
      {-3, "[<0]\"neg \"0;0", "neg 3"},
      {-3, "General;[Red]-General", "-3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatNumber(c.value, c.format).text, c.shown) << c.value << " with " << c.format;
  }
}

TEST(CellDisplay, FormatsDatesAndTimes) {
  struct Case {
    double serial;
    const char* format;
    const char* shown;
  };
  const double noonJan15 = 36906.5;       // 2001-01-15 12:00, a Monday
  const double evening = 45000.0 + 0.75;  // 2023-03-15 18:00
  const Case cases[] = {
      {noonJan15, "yyyy-mm-dd", "2001-01-15"},
      {noonJan15, "m/d/yy", "1/15/01"},
      {noonJan15, "mm/dd/yyyy", "01/15/2001"},
      {noonJan15, "d-mmm-yy", "15-Jan-01"},
      {noonJan15, "mmmm d, yyyy", "January 15, 2001"},
      {noonJan15, "mmmmm", "J"},
      {noonJan15, "ddd dd", "Mon 15"},
      {noonJan15, "dddd", "Monday"},
      {noonJan15, "mmm-yy", "Jan-01"},
      {evening, "yyyy-mm-dd hh:mm:ss", "2023-03-15 18:00:00"},
      {evening, "h:mm AM/PM", "6:00 PM"},
      {0.25, "h:mm a/p", "6:00 a"},
      {0.5, "h:mm AM/PM", "12:00 PM"},
      {0.0, "hh:mm AM/PM", "12:00 AM"},
      {1.0 / 24 + 2.0 / 1440 + 3.0 / 86400, "h:mm:ss", "1:02:03"},
      {1.0 / 24 + 2.0 / 1440 + 3.0 / 86400, "mm:ss", "02:03"},
      {12.0 / 86400 + 0.456 / 86400, "mm:ss.00", "00:12.46"},
      {1.0 - 0.6 / 86400, "hh:mm:ss", "23:59:59"},
      {1.0 - 0.4 / 86400, "yyyy-mm-dd hh:mm:ss", "1899-12-31 00:00:00"},
      {1.5, "[h]:mm", "36:00"},
      {1.5, "[mm]:ss", "2160:00"},
      {0.0, "yyyy-mm-dd", "1899-12-30"},
      {2958465.0, "yyyy-mm-dd", "9999-12-31"},
      {-1.0, "yyyy-mm-dd", "#######"},
      {3e6, "yyyy-mm-dd", "#######"},
      {noonJan15, "[$-409]d-mmm-yy;@", "15-Jan-01"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatNumber(c.serial, c.format).text, c.shown) << c.serial << " with " << c.format;
  }
}

TEST(CellDisplay, TakesColoursFromTheChosenSection) {
  EXPECT_EQ(formatNumber(-3, "0;[Red]0"), (DisplayText{"3", red}));
  EXPECT_EQ(formatNumber(3, "0;[Red]0"), (DisplayText{"3", std::nullopt}));
  EXPECT_EQ(formatNumber(-3, "[Blue]0.0;[Red]-0.0"), (DisplayText{"-3.0", red}));
  EXPECT_EQ(formatNumber(3, "[blue]0.0;[Red]-0.0"), (DisplayText{"3.0", blue}));
  EXPECT_EQ(formatNumber(-3, "#,##0.00_);[Red](#,##0.00)"), (DisplayText{"(3.00)", red}));
  EXPECT_EQ(formatNumber(1, "[Color3]0"), (DisplayText{"1", red}));
}

TEST(CellDisplay, ShowsTextsThroughTheTextSection) {
  EXPECT_EQ(formatText("abc", parseNumberFormat("0;-0;0;\"[\"@\"]\"")).text, "[abc]");
  EXPECT_EQ(formatText("abc", parseNumberFormat("@")).text, "abc");
  EXPECT_EQ(formatText("abc", parseNumberFormat("0.00")).text, "abc");
  EXPECT_EQ(formatText("<b>x</b>", parseNumberFormat("yyyy-mm-dd;@")).text, "<b>x</b>");
}

TEST(CellDisplay, UsesTheLocaleSeparators) {
  const text::LocaleSettings german{',', '.', "dd.MM.yy"};
  EXPECT_EQ(formatNumber(1234567.891, "#,##0.00", german).text, "1.234.567,89");
  EXPECT_EQ(formatNumber(0.5, "General", german).text, "0,5");
  EXPECT_EQ(formatNumber(12.0 / 86400 + 0.25 / 86400, "ss.00", german).text, "12,25");
}

TEST(CellDisplay, RendersEveryCellKind) {
  CellRenderer renderer;
  EXPECT_EQ(renderer.render({CellKind::empty, 0, {}, "0.00"}).text, "");
  EXPECT_EQ(renderer.render({CellKind::number, 2.5, {}, {}}).text, "2.5");
  EXPECT_EQ(renderer.render({CellKind::number, 36906, {}, "yyyy-mm-dd"}).text, "2001-01-15");
  EXPECT_EQ(renderer.render({CellKind::text, 0, "Passengers", {}}).text, "Passengers");
  EXPECT_EQ(renderer.render({CellKind::boolean, 1, {}, {}}).text, "TRUE");
  EXPECT_EQ(renderer.render({CellKind::error, 0, "#DIV/0!", {}}).text, "#DIV/0!");
  EXPECT_EQ(renderer.render({CellKind::number, 1e308 * 10, {}, "0.00"}).text, "#NUM!");
  // Formats that read as nothing sensible still render without failing.
  for (const char* odd : {"[", "\"open", "0.0.0", "E+", ";;;;;;", "[h", "\\", "#,", "0%%"}) {
    EXPECT_NO_THROW((void)renderer.render({CellKind::number, -12.5, {}, odd})) << odd;
  }
}

}  // namespace
}  // namespace orlenta::sheet
