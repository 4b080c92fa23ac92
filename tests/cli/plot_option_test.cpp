// --plot and --size on the command line: formats from the extension, sizes, and usage errors.
#include <gtest/gtest.h>

#include "cli/options.hpp"

namespace orlenta::cli {
namespace {

ParseResult parse(std::vector<std::string> extra) {
  std::vector<std::string> args{"identify", "data.csv"};
  args.insert(args.end(), extra.begin(), extra.end());
  return parseCommandLine(args);
}

TEST(PlotOptions, FormatFollowsTheExtension) {
  struct Case {
    std::string file;
    PlotFormat format;
  };
  for (const Case& c : {Case{"out.png", PlotFormat::png}, Case{"OUT.PNG", PlotFormat::png},
                        Case{"dir/a.b.svg", PlotFormat::svg}, Case{"x.Svg", PlotFormat::svg}}) {
    const ParseResult r = parse({"--plot", c.file});
    ASSERT_EQ(r.kind, ParseResult::Kind::run) << c.file << ": " << r.error;
    EXPECT_EQ(r.options.plot.path, c.file);
    EXPECT_EQ(r.options.plot.format, c.format);
    EXPECT_EQ(r.options.plot.width, 1200);
    EXPECT_EQ(r.options.plot.height, 800);
  }
  EXPECT_FALSE(parse({}).options.plot.requested());
}

TEST(PlotOptions, SizeIsWidthByHeight) {
  const ParseResult r = parse({"--size=640x480", "--plot", "a.png"});
  ASSERT_EQ(r.kind, ParseResult::Kind::run) << r.error;
  EXPECT_EQ(r.options.plot.width, 640);
  EXPECT_EQ(r.options.plot.height, 480);
  EXPECT_EQ(parse({"--plot", "a.svg", "--size", "8000X100"}).options.plot.width, 8000);
}

TEST(PlotOptions, UnusableValuesAreUsageErrors) {
  const std::vector<std::vector<std::string>> cases{{"--plot", "out.jpg"},
                                                    {"--plot", "out"},
                                                    {"--plot", ".png"},
                                                    {"--plot", ""},
                                                    {"--plot"},
                                                    {"--plot", "a.png", "--size", "1200"},
                                                    {"--plot", "a.png", "--size", "x800"},
                                                    {"--plot", "a.png", "--size", "99x800"},
                                                    {"--plot", "a.png", "--size", "1200x8001"},
                                                    {"--plot", "a.png", "--size", "-5x800"},
                                                    {"--plot", "a.png", "--size", "12e2x800"},
                                                    {"--size", "1200x800"}};
  for (const auto& c : cases) {
    const ParseResult r = parse(c);
    EXPECT_EQ(r.kind, ParseResult::Kind::usageError) << testing::PrintToString(c);
    EXPECT_FALSE(r.error.empty());
  }
}

}  // namespace
}  // namespace orlenta::cli
