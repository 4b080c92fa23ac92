// --plot in-process: the chart each command hands to the picture writer holds its JSON numbers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/batch_run.hpp"
#include "cli/picture_writer.hpp"

namespace orlenta::cli {
namespace {

const std::string airline = std::string(ORLENTA_TEST_DATA) + "/airline-passengers.csv";

// Keeps what it was asked to draw.
struct RecordingWriter final : PictureWriter {
  struct Kept {
    std::string name;
    std::vector<double> ys;
  };
  std::vector<Kept> series;
  PlotOptions plot;
  int calls = 0;
  void write(chart::Chart& chart, const PlotOptions& options) override {
    ++calls;
    plot = options;
    for (std::size_t i = 0; i < chart.seriesCount(); ++i) {
      const auto ys = chart.series(i).yValues();
      series.push_back({chart.series(i).name(), {ys.begin(), ys.end()}});
    }
  }
  [[nodiscard]] const std::vector<double>& ys(const std::string& name) const {
    for (const auto& s : series) {
      if (s.name == name) return s.ys;
    }
    throw std::logic_error("no series " + name);
  }
};

nlohmann::json runWith(std::vector<std::string> args, RecordingWriter& writer) {
  args.insert(args.end(), {"--json", "--plot", "out.svg", "--size", "900x500"});
  std::ostringstream out, err;
  EXPECT_EQ(runBatch(args, out, err, false, &writer), exitSuccess) << err.str();
  return nlohmann::json::parse(out.str());
}

TEST(PlotRun, CorrelogramBarsAreTheReportedLags) {
  RecordingWriter writer;
  const auto doc = runWith({"identify", airline, "--log", "--dif", "(1)(12)"}, writer);
  ASSERT_EQ(writer.calls, 1);
  EXPECT_EQ(writer.plot.path, "out.svg");
  EXPECT_EQ(writer.plot.format, PlotFormat::svg);
  EXPECT_EQ(writer.plot.width, 900);
  const auto& lags = doc["lags"];
  const auto& acf = writer.ys("ACF");
  ASSERT_EQ(acf.size(), lags.size());
  for (std::size_t i = 0; i < acf.size(); ++i) {
    EXPECT_EQ(acf[i], lags[i]["acf"].get<double>());
    EXPECT_EQ(writer.ys("PACF")[i], lags[i]["pacf"].get<double>());
    EXPECT_DOUBLE_EQ(writer.ys("ACF +-2 SE")[i], -2.0 * lags[i]["se"].get<double>());
  }
}

TEST(PlotRun, FanIsTheReportedForecasts) {
  RecordingWriter writer;
  const auto doc =
      runWith({"forecast", airline, "--log", "--dif", "(1)(12)", "--ma", "(1)(12)", "--no-constant"}, writer);
  const auto& rows = doc["forecasts"];
  const auto& forecast = writer.ys("FORECAST");
  ASSERT_EQ(forecast.size(), rows.size() + 1);
  for (std::size_t h = 0; h < rows.size(); ++h) EXPECT_EQ(forecast[h + 1], rows[h]["forecast"].get<double>());
}

std::vector<double> numbers(const nlohmann::json& array) {
  std::vector<double> out;
  for (const auto& v : array) out.push_back(v.get<double>());
  return out;
}

// The fifteen slots, then the equity panel: the graphed run's equity, its buy-and-hold benchmark and,
// with a walk-forward, the joined out-of-sample equity, as the JSON reports them.
TEST(PlotRun, IndicatorPictureHoldsTheSlotsAndTheEquity) {
  RecordingWriter writer;
  const auto doc = runWith({"rsi", airline}, writer);
  EXPECT_EQ(writer.series.size(), 20u);
  EXPECT_EQ(writer.ys("XRSI").size(), doc["lines"]["XRSI"].size());
  EXPECT_EQ(writer.ys("EQUITY"), numbers(doc["backtest"]["equity"]));
  EXPECT_EQ(writer.ys("BUY AND HOLD"), numbers(doc["backtest"]["benchmarkEquity"]));
  EXPECT_TRUE(writer.ys("WALK-FORWARD EQUITY").empty());

  RecordingWriter walk;
  const auto walked = runWith({"movavg", airline, "--search", "2:6,5:12", "--walk-forward", "3:anchored"}, walk);
  EXPECT_EQ(walk.ys("EQUITY"), numbers(walked["backtest"]["equity"]));
  const auto joined = numbers(walked["walkForward"]["equity"]);
  ASSERT_FALSE(joined.empty());
  EXPECT_EQ(walk.ys("WALK-FORWARD EQUITY"), joined);
  EXPECT_EQ(walk.ys("OUT-OF-SAMPLE WINDOWS").size(), 6u);  // windows 1 and 3: first, last and a break
}

TEST(PlotRun, WithoutAWriterThePlotFails) {
  std::ostringstream out, err;
  EXPECT_EQ(runBatch({"identify", airline, "--plot", "a.png"}, out, err, false), exitAnalysisStopped);
  EXPECT_NE(err.str().find("--plot"), std::string::npos);
}

}  // namespace
}  // namespace orlenta::cli
