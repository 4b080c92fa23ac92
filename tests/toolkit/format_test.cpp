#include "toolkit/text/format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace orlenta::text {
namespace {

const LocaleSettings dot{};
const LocaleSettings comma{',', '.', "dd.MM.yyyy"};
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct Case {
  const char* format;
  std::vector<FormatArg> args;
  const char* expected;
  LocaleSettings settings = dot;
};

// formatText takes an initializer list; the table keeps vectors, so expand up to six arguments.
std::string run(const Case& c) {
  const auto& a = c.args;
  switch (a.size()) {
    case 0:
      return formatText(c.format, {}, c.settings);
    case 1:
      return formatText(c.format, {a[0]}, c.settings);
    case 2:
      return formatText(c.format, {a[0], a[1]}, c.settings);
    case 3:
      return formatText(c.format, {a[0], a[1], a[2]}, c.settings);
    case 4:
      return formatText(c.format, {a[0], a[1], a[2], a[3]}, c.settings);
    case 5:
      return formatText(c.format, {a[0], a[1], a[2], a[3], a[4]}, c.settings);
    default:
      return formatText(c.format, {a[0], a[1], a[2], a[3], a[4], a[5]}, c.settings);
  }
}

TEST(FormatText, ReportFormats) {
  const std::vector<Case> cases = {
      {"%8.2f", {-1234.5}, "-1234.50"},
      {"%8.2f", {12.5}, "   12.50"},
      {"%8.2f", {12.5}, "   12,50", comma},
      {"%8.2f", {-1234.5}, "-1234,50", comma},
      {"%8.3F", {3.14159}, "   3.142"},
      {"%10.3f", {-2.0}, "    -2.000"},
      {"%8.4f", {0.0}, "  0.0000"},
      {"%5.6f", {1.0 / 3.0}, "0.333333"},
      {"%7.6f", {0.0}, "0.000000"},
      {"%12.4F", {98765.43215}, "  98765.4321"},
      {"%6D", {int64_t{42}}, "    42"},
      {"%6d", {int64_t{-42}}, "   -42"},
      {"%d", {int64_t{4704}}, "4704"},
      {"%5D", {int64_t{1234567}}, "1234567"},
      {"%.3d", {int64_t{7}}, "007"},
      {"%d", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
      {"%-6d|", {int64_t{42}}, "42    |"},
      {"%02d", {int64_t{5}}, " 5"},  // no zero flag: a leading 0 is part of the width
      {"%8.5E", {1e-6}, "1.0000E-006"},
      {"%8.5e", {1e-6}, "1.0000E-006", dot},
      {"%8.5E", {1e-6}, "1,0000E-006", comma},
      {"%12.3E", {-123456.0}, "  -1.23E+005"},
      {"%.1e", {0.0}, "0E+000"},
      {"%e", {1.0}, "1.00000000000000E+000"},
      {"%.4e", {1e300}, "1.000E+300"},
      {"%.2e", {9.96}, "1.0E+001"},
      {"%g", {3.5}, "3.5"},
      {"%G", {0.1}, "0.1"},
      {"%g", {1e20}, "1E+20"},
      {"%.3g", {2.0 / 3.0}, "0.667"},
      {"%S", {std::string("$A$1:$A$10")}, "$A$1:$A$10"},
      {"%8s|%-8s|", {std::string("ab"), std::string("cd")}, "      ab|cd      |"},
      {"%.2s", {std::string("UNKNOWN")}, "UN"},
      {"100%% sure", {}, "100% sure"},
      {"Running %d tests", {int64_t{4704}}, "Running 4704 tests"},
      {"%3D   %6.2f  %6.2f    %6.1f   %6.2f   %6.2f",
       {int64_t{1}, 0.8512, 0.0913, 72.44, -0.8512, 0.0913},
       "  1     0.85    0.09      72.4    -0.85     0.09"},
      {"AR(%D)         %8.5f        %8.4f       %8.4f      %d",
       {int64_t{1}, 0.5, 0.1, 5.0, int64_t{12}},
       "AR(1)          0.50000          0.1000         5.0000      12"},
      {"FORECASTS RANGE  %5D  TO  %5D", {int64_t{95}, int64_t{106}}, "FORECASTS RANGE     95  TO    106"},
      {"%4D %12.4F  %12.4f  %12.4f   %S %12.4f",
       {int64_t{7}, 1.5, 2.5, 3.5, std::string("UNKNOWN"), 0.25},
       "   7       1.5000        2.5000        3.5000   UNKNOWN       0.2500"},
      // An integer argument is converted for the floating point conversions.
      {"%8.2f", {int64_t{-7}}, "   -7.00"},
      {"%.3e", {int64_t{123456}}, "1.23E+005"},
      {"%.2f", {std::numeric_limits<int64_t>::max()}, "9223372036854775807.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c), c.expected) << c.format;
}

TEST(FormatText, RoundsTheExactValueHalfAwayFromZero) {
  const std::vector<Case> cases = {
      {"%.2f", {0.125}, "0.13"},
      {"%.2f", {-0.125}, "-0.13"},
      {"%.2f", {2.675}, "2.67"},
      {"%.1f", {0.25}, "0.3"},
      {"%.0f", {0.5}, "1"},
      {"%.0f", {2.5}, "3"},
      {"%.0f", {-1.5}, "-2"},
      {"%.1f", {0.05}, "0.1"},
      {"%.2f", {1.005}, "1.00"},
      {"%.2f", {9.995}, "9.99"},
      {"%.2f", {99.995}, "100.00"},
      {"%.3f", {0.0005}, "0.001"},
      {"%.1f", {9.96}, "10.0"},
      {"%.3e", {1.0625}, "1.06E+000"},
      {"%.4e", {1.0625}, "1.063E+000"},
      {"%.2e", {-2.5}, "-2.5E+000"},
      {"%.1e", {2.5}, "3E+000"},
      {"%.1e", {-0.25}, "-3E-001"},
      {"%.20f", {0.1}, "0.10000000000000000555"},
      {"%.1f", {5e-324}, "0.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c), c.expected) << c.format << " of " << std::get<double>(c.args[0]);
}

TEST(FormatText, ZeroAfterRoundingHasNoMinusSign) {
  EXPECT_EQ(formatText("%8.2f", {-0.0}), "    0.00");
  EXPECT_EQ(formatText("%8.2f", {-0.004}), "    0.00");
  EXPECT_EQ(formatText("%.3e", {-0.0}), "0.00E+000");
  EXPECT_EQ(formatText("%g", {-0.0}), "0");
  EXPECT_EQ(formatText("%.1f", {-0.05}), "-0.1");
}

TEST(FormatText, NonFiniteValuesFillTheField) {
  EXPECT_EQ(formatText("%8.2f", {nan}), "     NAN");
  EXPECT_EQ(formatText("%8.2f", {inf}), "     INF");
  EXPECT_EQ(formatText("%8.2f", {-inf}), "    -INF");
  EXPECT_EQ(formatText("%-6.5E|", {-inf}), "-INF  |");
  EXPECT_EQ(formatText("%g", {nan}), "NAN");
  EXPECT_EQ(formatText("%2.1f", {inf}), "INF");
}

TEST(FormatText, HugeValuesAreWrittenInFull) {
  const std::string text = formatText("%8.4f", {1e300});
  ASSERT_EQ(text.size(), 306U);  // 301 integer digits, the point, four decimals
  EXPECT_EQ(text.substr(0, 17), "10000000000000000");
  EXPECT_EQ(text.substr(295), "540160.0000");  // the exact value of the double 1e300
  // Large doubles print their exact digits, not the shortest decimal form.
  EXPECT_EQ(formatText("%.0f", {1e23}), "99999999999999991611392");
  const std::string widest = formatText("%.2f", {-std::numeric_limits<double>::max()});
  EXPECT_EQ(widest.size(), 1U + 309U + 3U);
  const std::string smallest = formatText("%.1074f", {std::numeric_limits<double>::denorm_min()});
  EXPECT_EQ(smallest.substr(smallest.size() - 6), "265625");
  EXPECT_EQ(formatText("%300d", {int64_t{1}}).size(), 300U);
}

TEST(FormatText, MismatchedFormatsThrowClearErrors) {
  struct Bad {
    const char* format;
    std::vector<FormatArg> args;
    const char* message;
  };
  const std::vector<Bad> cases = {
      {"%d", {}, "Format \"%d\": no argument for \"%d\" (0 given)"},
      {"%d %d", {int64_t{1}}, "Format \"%d %d\": no argument for \"%d\" (1 given)"},
      {"%d", {int64_t{1}, int64_t{2}}, "Format \"%d\": 1 argument(s) left over of 2"},
      {"text", {1.0}, "Format \"text\": 1 argument(s) left over of 1"},
      {"%d", {1.5}, "Format \"%d\": argument 1 for \"%d\" is a floating point number, an integer is needed"},
      {"%6D", {std::string("x")}, "Format \"%6D\": argument 1 for \"%6D\" is a text, an integer is needed"},
      {"%8.2f", {std::string("1.5")}, "Format \"%8.2f\": argument 1 for \"%8.2f\" is a text, a number is needed"},
      {"%s", {int64_t{3}}, "Format \"%s\": argument 1 for \"%s\" is an integer, a text is needed"},
      {"%S", {2.0}, "Format \"%S\": argument 1 for \"%S\" is a floating point number, a text is needed"},
      {"%x", {int64_t{3}}, "Format \"%x\": unknown conversion \"%x\""},
      {"%8.2", {1.0}, "Format \"%8.2\": conversion \"%8.2\" has no letter"},
      {"50%", {}, "Format \"50%\": conversion \"%\" has no letter"},
      {"%*d", {int64_t{3}, int64_t{4}}, "Format \"%*d\": unknown conversion \"%*\""},
      {"%999999999999d", {int64_t{1}}, "Format \"%999999999999d\": width or precision above 100000"},
  };
  for (const Bad& c : cases) {
    try {
      run({c.format, c.args, ""});
      ADD_FAILURE() << "accepted " << c.format;
    } catch (const FormatError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace orlenta::text
