#include "cli/options.hpp"

#include <gtest/gtest.h>

#include "cli/usage.hpp"

namespace orlenta::cli {
namespace {

ParseResult parse(std::initializer_list<const char*> args) {
  std::vector<std::string> v;
  for (const char* a : args) v.emplace_back(a);
  return parseCommandLine(v);
}

TEST(Options, DefaultsAreTheDialogsDefaults) {
  const auto id = parse({"identify", "f.csv"});
  ASSERT_EQ(id.kind, ParseResult::Kind::run);
  EXPECT_EQ(id.options.arima.dif, "");
  EXPECT_EQ(id.options.arima.lags, "24");
  EXPECT_FALSE(id.options.arima.log);

  const auto fc = parse({"forecast", "f.csv"});
  EXPECT_TRUE(fc.options.arima.constant);
  EXPECT_EQ(fc.options.arima.backcast, "0");
  EXPECT_EQ(fc.options.arima.horizon, "12");
  EXPECT_FALSE(fc.options.arima.origin.has_value());

  const auto ma = parse({"movavg", "f.csv"}).options.indicator;
  EXPECT_EQ(ma.parameters, (std::vector<std::int32_t>{10, 30}));
  EXPECT_EQ(ma.ranges, (std::vector<SearchRange>{{5, 25}, {10, 35}}));
  const auto rsi = parse({"rsi", "f.csv"}).options.indicator;
  EXPECT_EQ(rsi.parameters, (std::vector<std::int32_t>{9, 70, 30}));
  EXPECT_EQ(rsi.ranges, (std::vector<SearchRange>{{7, 18}, {60, 90}, {10, 40}}));
  const auto macd = parse({"macd", "f.csv"}).options.indicator;
  EXPECT_EQ(macd.parameters, (std::vector<std::int32_t>{10, 26, 10}));
  EXPECT_EQ(macd.ranges, (std::vector<SearchRange>{{5, 20}, {10, 30}, {7, 20}}));
}

TEST(Options, ValuesFlagsAndOptionalSearch) {
  const auto r = parse({"estimate", "--log", "--dif", "(1)(12)", "f.xlsx", "--ma=(1)(12)", "--no-constant",
                        "--backcast", "-5", "--sheet", "Data", "--range", "A2:B145", "--json"});
  ASSERT_EQ(r.kind, ParseResult::Kind::run) << r.error;
  EXPECT_EQ(r.options.file, "f.xlsx");
  EXPECT_TRUE(r.options.arima.log);
  EXPECT_FALSE(r.options.arima.constant);
  EXPECT_EQ(r.options.arima.dif, "(1)(12)");
  EXPECT_EQ(r.options.arima.ma, "(1)(12)");
  EXPECT_EQ(r.options.arima.backcast, "-5");
  EXPECT_EQ(r.options.sheet, "Data");
  EXPECT_EQ(r.options.range, "A2:B145");
  EXPECT_TRUE(r.options.json);

  const auto bare = parse({"movavg", "f.csv", "--search"});
  ASSERT_EQ(bare.kind, ParseResult::Kind::run);
  EXPECT_TRUE(bare.options.indicator.search);
  EXPECT_EQ(bare.options.indicator.ranges.size(), 2u);
  const auto given = parse({"movavg", "--search", "2:4,6:-1", "f.csv"});
  ASSERT_EQ(given.kind, ParseResult::Kind::run) << given.error;
  EXPECT_EQ(given.options.file, "f.csv");
  EXPECT_EQ(given.options.indicator.ranges, (std::vector<SearchRange>{{2, 4}, {6, -1}}));
}

TEST(Options, TransformSteps) {
  const auto r = parse({"transform", "f.csv", "--transform", "log", "--transform", "difference:12", "--transform",
                        "zigzag:2.5", "--transform", "smooth"});
  ASSERT_EQ(r.kind, ParseResult::Kind::run) << r.error;
  ASSERT_EQ(r.options.transforms.size(), 4u);
  EXPECT_EQ(r.options.transforms[0].kind, TransformKind::log);
  EXPECT_EQ(r.options.transforms[1].kind, TransformKind::difference);
  EXPECT_EQ(r.options.transforms[1].order, 12);
  EXPECT_EQ(r.options.transforms[2].percent, 2.5);
  EXPECT_EQ(r.options.transforms[3].order, 7);
}

TEST(Options, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{}, "no command given"},
      {{"frobnicate", "f.csv"}, "unknown command 'frobnicate'"},
      {{"identify"}, "no workbook FILE given"},
      {{"identify", "f.csv", "--bogus"}, "unknown option '--bogus'"},
      {{"identify", "f.csv", "--lags", "abc"}, "--lags: 'abc' is not a valid integer value"},
      {{"identify", "f.csv", "--lags"}, "option '--lags' needs a value"},
      {{"identify", "f.csv", "--first", "3"}, "option '--first' does not apply to identify"},
      {{"select", "f.csv", "--export", "o.xlsx"}, "option '--export' does not apply to select"},
      {{"identify", "f.csv", "g.csv"}, "unexpected argument 'g.csv'"},
      {{"movavg", "f.csv", "--search=1:2"}, "--search: expected 2 ranges FROM:TO separated by commas, got 1"},
      {{"rsi", "f.csv", "--search=1:x,1:2,3:4"}, "--search: TO: 'x' is not a valid integer value"},
      {{"transform", "f.csv", "--transform", "sqrt"},
       "--transform: unknown transformation 'sqrt' (smooth:K, detrend:P, difference:D, log, zigzag:P)"},
      {{"transform", "f.csv", "--transform", "zigzag:1,5"},
       "--transform zigzag:1,5: '1,5' is not a valid floating point value"},
      {{"identify", "f.csv", "--json=yes"}, "option '--json' takes no value"},
      {{"estimate", "f.csv", "--method", "exact"}, "--method: 'exact' is not css, ml or css-ml"},
      {{"identify", "f.csv", "--method", "ml"}, "option '--method' does not apply to identify"},
      {{"movavg", "f.csv", "--threads", "0"}, "--threads: '0' is not a number of threads from 1 to 4096"},
      {{"select", "f.csv", "--threads=2.5"}, "--threads: '2.5' is not a number of threads from 1 to 4096"},
      {{"identify", "f.csv", "--threads", "2"}, "option '--threads' does not apply to identify"},
  };
  for (const Case& c : cases) {
    const auto r = parseCommandLine(c.args);
    EXPECT_EQ(r.kind, ParseResult::Kind::usageError) << c.message;
    EXPECT_EQ(r.error, c.message);
  }
}

TEST(Options, ThreadsOfASearch) {
  EXPECT_EQ(parse({"movavg", "f.csv", "--search"}).options.threads, 0);
  EXPECT_EQ(parse({"rsi", "f.csv", "--search", "--threads", "3"}).options.threads, 3);
  EXPECT_EQ(parse({"select", "f.csv", "--threads=4096"}).options.threads, 4096);
  EXPECT_EQ(parse({"select", "f.csv", "--threads=4097"}).kind, ParseResult::Kind::usageError);
}

// What shell completion offers comes from the same table the parser reads.
TEST(Options, TheOptionListIsTheParsersTable) {
  ASSERT_EQ(allCommands().size(), 8u);
  for (const Command command : allCommands()) {
    SCOPED_TRACE(std::string(commandName(command)));
    for (const OptionSpelling& option : optionsOf(command)) {
      std::vector<std::string> args{std::string(commandName(command)), "f.csv", std::string(option.name)};
      if (option.takesValue) args.emplace_back(option.name == "--range" ? "A1:B2" : "1");
      const auto r = parseCommandLine(args);
      EXPECT_EQ(r.error.find("does not apply"), std::string::npos) << option.name << ": " << r.error;
      EXPECT_EQ(r.error.find("needs a value"), std::string::npos) << option.name;
    }
  }
  const auto has = [](Command command, std::string_view name) {
    for (const OptionSpelling& option : optionsOf(command))
      if (option.name == name) return true;
    return false;
  };
  EXPECT_TRUE(has(Command::movavg, "--threads"));
  EXPECT_FALSE(has(Command::identify, "--threads"));
  EXPECT_FALSE(has(Command::select, "--export"));
}

TEST(Options, HelpAndVersion) {
  EXPECT_EQ(parse({"--help"}).kind, ParseResult::Kind::help);
  EXPECT_EQ(parse({"--version"}).kind, ParseResult::Kind::version);
  const auto h = parse({"rsi", "--help"});
  EXPECT_EQ(h.kind, ParseResult::Kind::help);
  EXPECT_EQ(h.command, Command::rsi);
  EXPECT_NE(commandUsage(Command::rsi).find("--top T"), std::string::npos);
  EXPECT_NE(commandUsage(Command::estimate).find("--export"), std::string::npos);
  EXPECT_EQ(commandUsage(Command::select).find("--export"), std::string::npos);
  EXPECT_NE(toolUsage().find("identify"), std::string::npos);
}

}  // namespace
}  // namespace orlenta::cli
