// Numbers the analyses would refuse whatever the data are usage errors; the bounds themselves pass.
#include "cli/option_checks.hpp"

#include <gtest/gtest.h>

namespace orlenta::cli {
namespace {

TEST(OptionChecks, NumbersTheAnalysesRefuseAreUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"forecast", "f.csv", "--horizon", "0"},
       "--horizon: the number of forecasts must be between 1 and 100000, not 0"},
      {{"forecast", "f.csv", "--horizon", "-3"},
       "--horizon: the number of forecasts must be between 1 and 100000, not -3"},
      {{"forecast", "f.csv", "--horizon", "100001"},
       "--horizon: the number of forecasts must be between 1 and 100000, not 100001"},
      {{"forecast", "f.csv", "--origin", "0"}, "--origin: the forecast origin must be at least 1, not 0"},
      {{"estimate", "f.csv", "--backcast", "-100001"},
       "--backcast: the back-forecast length must be between 0 and 100000, not 100001"},
      {{"identify", "f.csv", "--lags", "0"}, "--lags: the number of lags must be at least 1, not 0"},
      {{"estimate", "f.csv", "--lags", "-1"}, "--lags: the number of lags must be at least 1, not -1"},
      {{"transform", "f.csv", "--transform", "zigzag:-0.5"},
       "--transform zigzag:-0.5: the zig-zag percentage must be a number of at least 0"},
      {{"transform", "f.csv", "--transform", "smooth:-1"},
       "--transform smooth:-1: the smoothing order must be at least 0, not -1"},
      {{"transform", "f.csv", "--transform", "detrend:-2"},
       "--transform detrend:-2: the detrending degree must be at least 0, not -2"},
      {{"transform", "f.csv", "--transform", "detrend:101"},
       "--transform detrend:101: the detrending degree must be between 0 and 100, not 101"},
      {{"identify", "f.csv", "--transform", "log", "--transform", "difference:0"},
       "--transform difference:0: the difference lag must be at least 1, not 0"},
      {{"movavg", "f.csv", "--first", "0"}, "--first: the first average length must be at least 1, not 0"},
      {{"movavg", "f.csv", "--walk-forward", "0"}, "--walk-forward: the number of windows must be at least 1, not 0"},
      {{"rsi", "f.csv", "--walk-forward", "3", "--in-sample", "0"},
       "--in-sample: the in-sample share must be above 0 and below 100 percent"},
      {{"macd", "f.csv", "--walk-forward", "3:anchored", "--in-sample", "100"},
       "--in-sample: the in-sample share must be above 0 and below 100 percent"},
      {{"macd", "f.csv", "--envelope", "-4"}, "--envelope: the envelope length must be at least 1, not -4"},
      {{"rsi", "f.csv", "--length", "1"}, "--length: the RSI length must be at least 2, not 1"},
      {{"movavg", "f.csv", "--search", "0:3,5:9"}, "--search: the first average lengths must be at least 1, not 0"},
      {{"macd", "f.csv", "--search", "1:3,5:9,-2:4"}, "--search: the envelope lengths must be at least 1, not -2"},
      {{"rsi", "f.csv", "--search", "1:4,60:70,30:40"}, "--search: the RSI lengths must be at least 2, not 1"},
  };
  for (const Case& c : cases) {
    const auto r = parseCommandLine(c.args);
    EXPECT_EQ(r.kind, ParseResult::Kind::usageError) << c.message;
    EXPECT_EQ(r.error, c.message);
  }
}

TEST(OptionChecks, BoundsAndEmptySearchRangesPass) {
  const std::vector<std::vector<std::string>> accepted = {
      {"forecast", "f.csv", "--horizon", "1", "--origin", "1", "--backcast", "-100000"},
      {"forecast", "f.csv", "--horizon", "100000"},
      {"identify", "f.csv", "--lags", "1", "--transform", "zigzag:0", "--transform", "smooth:0"},
      {"rsi", "f.csv", "--length", "2", "--top", "-5", "--bottom", "200"},
      // An inverted range tests nothing, whatever its numbers.
      {"movavg", "f.csv", "--search", "5:-1,1:1"},
      {"rsi", "f.csv", "--search", "3:1,60:70,30:40"},
  };
  for (const auto& args : accepted) {
    const auto r = parseCommandLine(args);
    EXPECT_EQ(r.kind, ParseResult::Kind::run) << args[2] << ": " << r.error;
  }
}

// A search beyond the test limit is refused with its count and an estimate of its time; one at
// the limit, and a walk-forward that only its windows push over it, are told apart.
TEST(OptionChecks, AstronomicSearchesAreRefusedWithTheirCount) {
  const auto huge = parseCommandLine({"macd", "f.csv", "--search", "1:100000,1:100000,1:100000"});
  EXPECT_EQ(huge.kind, ParseResult::Kind::usageError);
  EXPECT_EQ(huge.error.rfind("--search: the ranges hold 1000000000000000 tests, more than the 1000000000 a search "
                             "may run (on 1000 positions about ",
                             0),
            0u)
      << huge.error;
  EXPECT_EQ(parseCommandLine({"movavg", "f.csv", "--search", "1:1000,1:1000000"}).kind, ParseResult::Kind::run);
  EXPECT_EQ(parseCommandLine({"movavg", "f.csv", "--search", "1:1000,1:1000000", "--walk-forward", "2"}).kind,
            ParseResult::Kind::usageError);
}

}  // namespace
}  // namespace orlenta::cli
