#include <gtest/gtest.h>

#include "cli/options.hpp"

namespace orlenta::cli {
namespace {

ParseResult parse(std::initializer_list<const char*> args) {
  std::vector<std::string> v;
  for (const char* a : args) v.emplace_back(a);
  return parseCommandLine(v);
}

TEST(GridOptions, SelectBoundsCriterionAndTop) {
  const auto defaults = parse({"select", "f.csv"});
  ASSERT_EQ(defaults.kind, ParseResult::Kind::run);
  EXPECT_EQ(defaults.options.select.grid.maxAr, 3);
  EXPECT_FALSE(defaults.options.select.grid.period.has_value());  // the engine decides from the differencing
  EXPECT_EQ(defaults.options.select.criterion, arima::SelectionCriterion::aic);
  EXPECT_EQ(defaults.options.select.top, 10);

  const auto set = parse({"select",    "f.csv", "--max-ar", "1",     "--max-ma=2",    "--max-sar",  "0",
                          "--max-sma", "2",     "--period", "4",     "--criterion",   "bic",        "--top",
                          "3",         "--dif", "(1)(4)",   "--log", "--no-constant", "--backcast", "13",
                          "--lags",    "8"});
  ASSERT_EQ(set.kind, ParseResult::Kind::run) << set.error;
  const auto& s = set.options.select;
  EXPECT_EQ(s.grid.maxAr, 1);
  EXPECT_EQ(s.grid.maxMa, 2);
  EXPECT_EQ(s.grid.maxSeasonalAr, 0);
  EXPECT_EQ(s.grid.maxSeasonalMa, 2);
  EXPECT_EQ(s.grid.period, 4);
  EXPECT_EQ(s.criterion, arima::SelectionCriterion::bic);
  EXPECT_EQ(s.top, 3);
  EXPECT_EQ(set.options.arima.dif, "(1)(4)");
  EXPECT_FALSE(set.options.arima.constant);
  EXPECT_EQ(set.options.arima.backcast, "13");

  // --top is the RSI's top level there, the rows shown here.
  const auto rsi = parse({"rsi", "f.csv", "--top", "75"});
  EXPECT_EQ(rsi.options.indicator.parameters, (std::vector<std::int32_t>{9, 75, 30}));
  EXPECT_EQ(rsi.options.select.top, 10);
}

TEST(GridOptions, WalkForward) {
  const auto plain = parse({"movavg", "f.csv", "--walk-forward", "4"});
  ASSERT_TRUE(plain.options.indicator.walkForward.has_value());
  EXPECT_EQ(plain.options.indicator.walkForward->windows, 4);
  EXPECT_FALSE(plain.options.indicator.walkForward->anchored);
  EXPECT_FALSE(plain.options.indicator.inSamplePercent.has_value());

  const auto anchored = parse({"macd", "f.csv", "--in-sample", "62.5", "--walk-forward=3:anchored"});
  ASSERT_EQ(anchored.kind, ParseResult::Kind::run) << anchored.error;
  EXPECT_TRUE(anchored.options.indicator.walkForward->anchored);
  EXPECT_EQ(anchored.options.indicator.inSamplePercent, 62.5);
  EXPECT_FALSE(parse({"rsi", "f.csv", "--walk-forward", "2:rolling"}).options.indicator.walkForward->anchored);

  for (const auto& bad :
       {parse({"movavg", "f.csv", "--in-sample", "abc", "--walk-forward", "2"}),
        parse({"movavg", "f.csv", "--walk-forward", "2:"}), parse({"identify", "f.csv", "--walk-forward", "2"}),
        parse({"rsi", "f.csv", "--max-ar", "2"})}) {
    EXPECT_EQ(bad.kind, ParseResult::Kind::usageError);
    EXPECT_FALSE(bad.error.empty());
  }
}

}  // namespace
}  // namespace orlenta::cli
