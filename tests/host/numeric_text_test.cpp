#include "host/numeric_text.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace orlenta::host {
namespace {

TEST(NumericText, AcceptsPlainDecimalNumbersOnly) {
  const std::vector<std::pair<std::string, std::optional<double>>> cases = {
      {"42", 42.0},
      {"  -1.5\t", -1.5},
      {"+.5", 0.5},
      {"7.", 7.0},
      {"1e3", 1000.0},
      {"2.5E-2", 0.025},
      {"1e-400", 0.0},
      {"0.1", 0.1},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"12abc", std::nullopt},
      {"1 2", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {"-Infinity", std::nullopt},
      {"0x1p3", std::nullopt},
      {"1,5", std::nullopt},
      {"1e400", std::nullopt},
      {"123456789012345678901234567890e300", std::nullopt},
      {"--1", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parseNumericText(text), expected);
  }
}

}  // namespace
}  // namespace orlenta::host
