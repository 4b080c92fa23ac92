#include "toolkit/text/conversion.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace orlenta::text {
namespace {

const LocaleSettings commaDecimal{',', '.', "dd.MM.yyyy"};

TEST(StrToInt, AcceptsSignedDigitsWithBlanksAround) {
  struct Case {
    const char* text;
    std::int32_t expected;
  };
  const std::vector<Case> cases = {{"0", 0},
                                   {"42", 42},
                                   {"  17  ", 17},
                                   {"\t-5", -5},
                                   {"+8", 8},
                                   {"007", 7},
                                   {"2147483647", 2147483647},
                                   {"-2147483648", -2147483647 - 1},
                                   {"-0", 0}};
  for (const Case& c : cases) EXPECT_EQ(strToInt(c.text), c.expected) << c.text;
}

TEST(StrToInt, RefusesEverythingElseWithTheStandardText) {
  for (const std::string text : {"", "   ", "12abc", "abc", "0x1A", "1.5", "1e3", "2147483648", "-2147483649",
                                 "99999999999999999999", "+", "-", "+-1", "- 5", "1 2", "1,000", "nan"}) {
    try {
      strToInt(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const ConversionError& error) {
      EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid integer value");
    }
  }
}

TEST(StrToFloat, AcceptsDecimalAndExponentForms) {
  struct Case {
    const char* text;
    double expected;
    LocaleSettings settings;
  };
  const std::vector<Case> cases = {{"3.5", 3.5, {}},
                                   {" -0.25 ", -0.25, {}},
                                   {"+10", 10.0, {}},
                                   {".5", 0.5, {}},
                                   {"5.", 5.0, {}},
                                   {"1e3", 1000.0, {}},
                                   {"1.5E-2", 0.015, {}},
                                   {"2e+2", 200.0, {}},
                                   {"1e-999", 0.0, {}},
                                   {"0e999", 0.0, {}},
                                   {"0.1", 0.1, {}},
                                   {"1,5", 1.5, commaDecimal},
                                   {"-1234,5", -1234.5, commaDecimal},
                                   {"1.7976931348623157e308", 1.7976931348623157e308, {}}};
  for (const Case& c : cases) EXPECT_EQ(strToFloat(c.text, c.settings), c.expected) << c.text;
}

TEST(StrToFloat, RefusesEverythingElseWithTheStandardText) {
  struct Case {
    std::string text;
    LocaleSettings settings;
  };
  const std::vector<Case> cases = {{"", {}},
                                   {"  ", {}},
                                   {"12abc", {}},
                                   {"0x10", {}},
                                   {"nan", {}},
                                   {"NaN", {}},
                                   {"inf", {}},
                                   {"-Infinity", {}},
                                   {"1e999", {}},
                                   {"-1e309", {}},
                                   {".", {}},
                                   {"e5", {}},
                                   {"1e", {}},
                                   {"1e+", {}},
                                   {"1.2.3", {}},
                                   {"1 .5", {}},
                                   {"1,5", {}},
                                   {"1.5", commaDecimal},
                                   {"1.000,5", commaDecimal},
                                   {"--1", {}},
                                   {"1d5", {}}};
  for (const Case& c : cases) {
    try {
      strToFloat(c.text, c.settings);
      ADD_FAILURE() << "accepted '" << c.text << "'";
    } catch (const ConversionError& error) {
      EXPECT_EQ(std::string(error.what()), "'" + c.text + "' is not a valid floating point value");
    }
  }
}

}  // namespace
}  // namespace orlenta::text
