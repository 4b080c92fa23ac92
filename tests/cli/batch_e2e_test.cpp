// End-to-end runs of the built orlenta-batch on small workbooks: text, JSON, exit codes, exports.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "sheet/io/workbook_file.hpp"
#include "tests/cli/batch_process.hpp"
#include "tests/file_bytes.hpp"
#include "tests/temp_dir.hpp"

namespace orlenta::cli {
namespace {

using nlohmann::json;

const std::string dataDir = ORLENTA_CLI_TEST_DATA;
const std::string sharedData = ORLENTA_TEST_DATA;
const std::string airline = sharedData + "/airline-passengers.csv";
const std::string values10 = dataDir + "/values10.csv";
const std::string prices = dataDir + "/dates_prices.csv";

using testing::runBatchJson;
using testing::RunResult;

using test_support::readBytes;

using test_support::TempDir;

RunResult run(const std::vector<std::string>& args,
              std::optional<std::chrono::milliseconds> interruptAfter = std::nullopt) {
  return testing::runBatchProcess(args, interruptAfter);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const std::vector<std::string> airlineModel{"--range", "A2:B145", "--log",   "--dif",
                                            "(1)(12)", "--ma",    "(1)(12)", "--no-constant"};

std::vector<std::string> with(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(BatchCli, HelpVersionAndUsageErrors) {
  const auto help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(contains(help.out, "Usage: orlenta-batch COMMAND FILE"));
  const auto rsiHelp = run({"rsi", "--help"});
  EXPECT_EQ(rsiHelp.status, 0);
  EXPECT_TRUE(contains(rsiHelp.out, "--bottom B"));
  EXPECT_TRUE(contains(run({"--version"}).out, "orlenta-batch "));

  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases{
      {{"identify", values10, "--bogus"}, "orlenta-batch: unknown option '--bogus'"},
      {{"movavg", values10, "--first", "1x"}, "orlenta-batch: --first: '1x' is not a valid integer value"},
      {{"identify", values10, "--range", "B0:A"}, "orlenta-batch: --range: 'B0:A' is not a range such as A2:B145"},
      {{"select", values10, "--export", "x.xlsx"}, "option '--export' does not apply to select"},
      {{"forecast", values10, "--horizon", "0"}, "--horizon: the number of forecasts must be between 1 and 100000"},
      {{"transform", values10, "--transform", "zigzag:-1"}, "the zig-zag percentage must be a number of at least 0"},
      {{}, "no command given"},
  };
  for (const auto& c : cases) {
    const auto r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_TRUE(contains(r.err, c.message)) << r.err;
    EXPECT_TRUE(contains(r.err, "Usage: ")) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(BatchCli, InputFailuresStopWithTheWindowsMessage) {
  const auto missing = run({"identify", dataDir + "/no-such-file.csv"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(contains(missing.err, "no-such-file.csv")) << missing.err;

  const auto text = run({"movavg", dataDir + "/text_cell.csv"});
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(text.err,
            "Pease Select 1 or 2 Columns : \nFirst Column must be Dates and \nSecond Column must contain the \nactual "
            "data.\n");
  auto textJson = runBatchJson({"movavg", dataDir + "/text_cell.csv"}, 1);
  EXPECT_EQ(textJson["error"].get<std::string>(), textJson["messages"][0].get<std::string>());
  EXPECT_TRUE(contains(textJson["error"].get<std::string>(), "\rFirst Column"));
  EXPECT_EQ(textJson["nobs"].get<double>(), 10);

  const auto oneCell = run({"identify", values10, "--range", "A3"});
  EXPECT_EQ(oneCell.status, 1);
  EXPECT_EQ(oneCell.err, "No Range Selected!\n");

  // Without --range the used range is read without its row of headings; a text cell further
  // down still stops the load.
  auto header = runBatchJson({"identify", airline});
  EXPECT_EQ(header["range"].get<std::string>(), "$A$2:$B$145");
  EXPECT_EQ(header["nobs"].get<double>(), 144);

  const auto sheet = run({"identify", values10, "--sheet", "Nope"});
  EXPECT_EQ(sheet.status, 1);
  EXPECT_TRUE(contains(sheet.err, "no sheet named 'Nope'")) << sheet.err;
}

// Without --range the range is as wide as the heading and most rows: a stray field on one row
// of a one-column file neither turns the values into dates nor reads the empty cells beside them
// as zeros; a warning names the row. An explicit range is read as given.
TEST(BatchCli, AStrayFieldDoesNotWidenTheDefaultRange) {
  TempDir dir;
  const std::string path = dir.file("stray.csv");
  {
    std::ofstream csv(path);
    csv << "price\n";
    for (int i = 1; i <= 60; ++i) csv << (i == 29 ? "105,5" : std::to_string(100 + i % 7)) << "\n";
  }
  const auto r = run({"movavg", path, "--json"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.err, "warning: row 30 holds cells beyond the 1 column of the other rows, which are not "
                              "read; the range read is $A$2:$A$61"))
      << r.err;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["range"].get<std::string>(), "$A$2:$A$61");
  EXPECT_EQ(j["columnCount"].get<double>(), 1);
  EXPECT_EQ(j["nobs"].get<double>(), 60);
  auto given = runBatchJson({"movavg", path, "--range", "A2:B61"});
  EXPECT_EQ(given["columnCount"].get<double>(), 2);
}

// Without --range a first row is left out only when it holds texts none of which reads as a number.
TEST(BatchCli, DefaultRangeKeepsAFirstRowThatReadsAsNumbers) {
  TempDir dir;
  using sheet::Cell;
  struct Case {
    std::vector<Cell> firstRow;
    std::string range;
    double firstValue;
  };
  const std::vector<Case> cases{
      {{Cell::ofText("3 ")}, "$A$1:$A$3", 3},
      {{Cell::ofText(" -1.5e1"), Cell::ofText("+2 ")}, "$A$1:$B$3", 2},
      {{Cell::ofText("Date"), Cell::ofText("Price")}, "$A$2:$B$3", 6},
      {{Cell::ofText("Date")}, "$A$2:$B$3", 6},
  };
  for (const auto& c : cases) {
    sheet::Workbook book;
    sheet::Sheet& s = book.activeSheet();
    for (std::size_t k = 0; k < c.firstRow.size(); ++k) s.setCell({1, static_cast<std::int32_t>(k + 1)}, c.firstRow[k]);
    const std::int32_t columns = c.range.ends_with("$A$3") ? 1 : 2;
    for (std::int32_t row = 2; row <= 3; ++row) {
      s.setCell({row, 1}, Cell::ofNumber(row - 1));
      if (columns == 2) s.setCell({row, 2}, Cell::ofNumber(2.0 * row + 2));
    }
    const std::string path = dir.file("first-row.xlsx");
    sheet::saveWorkbookXlsx(book, path);
    auto j = runBatchJson({"transform", path});
    EXPECT_EQ(j["range"].get<std::string>(), c.range) << c.firstRow[0].text;
    EXPECT_EQ(j["values"][0].get<double>(), c.firstValue) << c.firstRow[0].text;
  }
}

TEST(BatchCli, IdentifyTextAndJson) {
  const auto r = run({"identify", airline, "--range", "A2:B145", "--log", "--dif", "(1)(12)"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("SORVANE Box-Jenkins IDENTIFICATION\n\nBASED ON EXCEL RANGE : $A$2:$B$145\n"));
  EXPECT_TRUE(contains(r.out, "DIFFERENCING   FACTOR(S) : (1)(12)\n"));
  EXPECT_TRUE(contains(r.out, "EFFECTIVE NUMBER OF OBSERVATIONS       :    131\n"));
  EXPECT_TRUE(contains(r.out, "\n 24   "));
  EXPECT_FALSE(contains(r.out, "\x1b["));  // no colours when stdout is not a terminal

  auto j = runBatchJson({"identify", airline, "--range", "A2:B145", "--log", "--dif", "(1)(12)", "--lags", "12"});
  EXPECT_EQ(j["command"].get<std::string>(), "identify");
  EXPECT_EQ(j["nobs"].get<double>(), 144);
  EXPECT_EQ(j["columnCount"].get<double>(), 2);
  EXPECT_EQ(j["n"].get<double>(), 131);
  EXPECT_EQ(j["series"].size(), 144u);
  EXPECT_EQ(j["series"][0].get<double>(), 112);  // the plotted series, before the identification's own log
  EXPECT_EQ(j["messages"].size(), 0u);
  ASSERT_EQ(j["lags"].size(), 12u);
  auto& lag1 = j["lags"][0];
  EXPECT_EQ(lag1["lag"].get<double>(), 1);
  EXPECT_NEAR(lag1["acf"].get<double>(), -0.3411, 1e-4);
  EXPECT_NEAR(lag1["se"].get<double>(), std::sqrt(130.0) / 131.0, 1e-12);
  EXPECT_NEAR(lag1["sePacf"].get<double>(), 1.0 / std::sqrt(131.0), 1e-12);
  EXPECT_TRUE(lag1["red"].get<bool>());
  EXPECT_TRUE(lag1.contains("q") && lag1.contains("pacf"));
  EXPECT_NEAR(j["tMean"].get<double>(), j["mean"].get<double>() / (j["sd"].get<double>() / std::sqrt(131.0)), 1e-12);
}

TEST(BatchCli, EstimateAirlineModel) {
  const auto r = run(with({"estimate", airline}, airlineModel));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "NO CONSTANT. \n"));
  EXPECT_TRUE(contains(r.out, "MA(1)          0.3772"));
  EXPECT_TRUE(contains(r.out, "NUMBER OF OBSERVATIONS                  :    131\n"));

  auto j = runBatchJson(with({"estimate", airline}, airlineModel));
  EXPECT_EQ(j["status"].get<double>(), 0);
  ASSERT_EQ(j["params"].size(), 2u);
  // Reference: R arima(log(x), c(0,1,1), list(c(0,1,1), 12), method = "CSS"), the same objective
  // (tests/arima/reference/estimation_references.R); 1e-4 is where the fit stops.
  EXPECT_EQ(j["params"][0]["kind"].get<std::string>(), "MA");
  EXPECT_EQ(j["params"][0]["factor"].get<double>(), 1);
  EXPECT_EQ(j["params"][0]["lag"].get<double>(), 1);
  EXPECT_NEAR(j["params"][0]["value"].get<double>(), 0.377162, 1e-4);
  EXPECT_EQ(j["params"][1]["factor"].get<double>(), 2);
  EXPECT_EQ(j["params"][1]["lag"].get<double>(), 12);
  EXPECT_NEAR(j["params"][1]["value"].get<double>(), 0.572379, 1e-4);
  EXPECT_NEAR(j["params"][1]["t"].get<double>(),
              j["params"][1]["value"].get<double>() / j["params"][1]["se"].get<double>(), 1e-12);
  EXPECT_NEAR(j["rss"].get<double>(), 0.181926, 1e-5);
  EXPECT_EQ(j["obsCount"].get<double>(), 131);
  EXPECT_EQ(j["extLength"].get<double>(), 131);
  EXPECT_GT(j["iterations"].get<double>(), 0);
  EXPECT_EQ(j["residuals"].size(), 131u);
  EXPECT_EQ(j["lags"].size(), 24u);
  EXPECT_NEAR(j["variance"].get<double>(), j["rss"].get<double>() / 131.0, 1e-15);

  const auto noParam = run({"estimate", values10, "--no-constant"});
  EXPECT_EQ(noParam.status, 1);
  EXPECT_EQ(noParam.err, "Model with No Parameter : Error!\n");
}

// Five values and AR (1,2) with a constant: three residuals for three parameters, standard errors
// that are not finite. The report is printed whole, the run fails.
TEST(BatchCli, AFitThatDoesNotConvergeExitsOneAfterItsReport) {
  const std::string five = dataDir + "/five_values.csv";
  for (const char* command : {"estimate", "forecast"}) {
    std::vector<std::string> args{command, five, "--ar", "(1,2)"};
    if (std::string(command) == "estimate") args.insert(args.end(), {"--lags", "2"});
    const auto r = run(args);
    EXPECT_EQ(r.status, 1) << command;
    EXPECT_TRUE(contains(r.out, "\nMODEL UNSTABLE , CONVERGENCE FAILED!\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "RESIDUALS VARIANCE                      : 0.000000\n")) << r.out;
    EXPECT_EQ(r.err, "MODEL UNSTABLE , CONVERGENCE FAILED!\n");

    auto j = runBatchJson(args, 1);
    EXPECT_EQ(j["status"].get<double>(), -7);
    EXPECT_EQ(j["error"].get<std::string>(), "MODEL UNSTABLE , CONVERGENCE FAILED!");
    EXPECT_EQ(j["residuals"].size(), 5u);
  }
  EXPECT_FALSE(runBatchJson(with({"estimate", airline}, airlineModel)).contains("error"));
}

TEST(BatchCli, ForecastAirlineModel) {
  auto j = runBatchJson(with({"forecast", airline}, airlineModel));
  ASSERT_EQ(j["forecasts"].size(), 12u);
  auto& first = j["forecasts"][0];
  EXPECT_EQ(first["case"].get<double>(), 145);
  EXPECT_TRUE(first["actual"].is_null());
  EXPECT_LT(first["lower"].get<double>(), first["forecast"].get<double>());
  EXPECT_LT(first["forecast"].get<double>(), first["upper"].get<double>());
  EXPECT_NEAR(first["forecast"].get<double>(), 450.61, 0.5);  // about 450 passengers in January 1961
  EXPECT_EQ(j["residuals"].size(), 131u);

  auto early = runBatchJson(with({"forecast", airline, "--origin", "138", "--horizon", "8"}, airlineModel));
  ASSERT_EQ(early["forecasts"].size(), 8u);
  for (std::size_t h = 0; h < 8; ++h) {
    auto& row = early["forecasts"][h];
    EXPECT_EQ(row["case"].get<double>(), 139 + static_cast<double>(h));
    if (h < 6) {
      EXPECT_EQ(row["actual"].get<double>(), early["series"][138 + h].get<double>());
    } else {
      EXPECT_TRUE(row["actual"].is_null());
    }
  }
  const auto text = run(with({"forecast", airline, "--origin", "138", "--horizon", "8"}, airlineModel));
  EXPECT_TRUE(contains(text.out, "FORECASTS RANGE    139  TO    146\n"));
  EXPECT_TRUE(contains(text.out, "UNKNOWN"));
}

TEST(BatchCli, MovingAveragesGraphSearchAndSeries) {
  const auto r = run({"movavg", values10, "--first", "3", "--second", "5"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("Red  Moving Average : 3  Blue  Moving Average : 5  PAST PROFIT : "));

  auto j = runBatchJson({"movavg", values10, "--first", "3", "--second", "5"});
  EXPECT_EQ(j["parameters"]["first"].get<double>(), 3);
  EXPECT_EQ(j["parameters"]["second"].get<double>(), 5);
  EXPECT_EQ(j["lines"]["XMA1"].size(), 8u);
  EXPECT_EQ(j["lines"]["XMA2"].size(), 6u);
  EXPECT_EQ(j["lines"]["XMA1"][0][0].get<double>(), 3);             // X of position 3
  EXPECT_NEAR(j["lines"]["XMA1"][0][1].get<double>(), 6.0, 1e-12);  // (5 + 7 + 6) / 3
  EXPECT_FALSE(j.contains("search"));

  auto s = runBatchJson({"movavg", prices, "--range", "A2:B61", "--search", "2:6,5:12"});
  auto& search = s["search"];
  EXPECT_EQ(search["tests"].get<double>(), 40);
  EXPECT_FALSE(search["stopped"].get<bool>());
  ASSERT_FALSE(search["best"].is_null());
  EXPECT_EQ(search["best"]["first"].get<double>(), s["parameters"]["first"].get<double>());
  EXPECT_EQ(search["best"]["second"].get<double>(), s["parameters"]["second"].get<double>());
  EXPECT_EQ(search["bestProfit"].get<double>(), s["profit"].get<double>());

  const auto text = run({"movavg", prices, "--range", "A2:B61", "--search", "2:6,5:12", "--series"});
  EXPECT_TRUE(text.out.starts_with("First Moving Average Length : "));
  EXPECT_TRUE(contains(text.out, "\nDone...\nRed  Moving Average : "));
  EXPECT_TRUE(contains(text.out, "\nDate,OBSY,XMA1,XMA2\n43831,103.77,"));

  // An empty range tests nothing and graphs the given lengths.
  auto none = runBatchJson({"movavg", values10, "--search", "5:4,1:3"});
  EXPECT_TRUE(none["search"]["best"].is_null());
  EXPECT_EQ(none["search"]["label"].get<std::string>(), "000000");
  EXPECT_EQ(none["parameters"]["first"].get<double>(), 10);
}

TEST(BatchCli, RsiAndMacd) {
  auto rsi = runBatchJson({"rsi", prices, "--range", "A2:B61", "--length", "5", "--top", "65", "--bottom", "35"});
  EXPECT_EQ(rsi["lines"]["XRSI"].size(), 56u);
  EXPECT_EQ(rsi["lines"]["XRSILOW"][0][1].get<double>(), 65);  // XRSILOW carries the top level
  EXPECT_EQ(rsi["lines"]["XRSIHIGH"][0][1].get<double>(), 35);
  EXPECT_TRUE(
      contains(rsi["title"].get<std::string>(), "RSI Length : 5  TOP Level : 65  BOTTOM Level : 35  PAST PROFIT : "));
  // A length the routine refuses on this series (above its 10 points) stops the analysis.
  const auto badRsi = run({"rsi", values10, "--length", "11"});
  EXPECT_EQ(badRsi.status, 1);
  EXPECT_FALSE(badRsi.err.empty());

  auto macd = runBatchJson({"macd", prices, "--range", "A2:B61", "--search", "3:4,6:7,2:3"});
  EXPECT_EQ(macd["search"]["tests"].get<double>(), 8);
  EXPECT_EQ(macd["search"]["announced"].get<double>(), 8);
  EXPECT_EQ(macd["lines"]["XMACD"].size(), 59u);
  EXPECT_EQ(macd["lines"]["XMACDSIG"].size(), 59u);
  const auto text = run({"macd", prices, "--range", "A2:B61", "--search", "3:4,6:7,2:3"});
  EXPECT_TRUE(text.out.starts_with("Running 8 tests Now Testing 8\n")) << text.out;
  EXPECT_TRUE(contains(text.out, "\nMACD  : "));
}

// The text up to the back-test report, which follows the dialog's lines after an empty line.
std::string beforeBacktest(const std::string& out) { return out.substr(0, out.find("\nBACK-TEST REPORT : ")); }

// Ctrl-C during a search of 10^9 tests stops it as Cancel does: the best so far, marked as
// stopped, nothing graphed, exit 1.
TEST(BatchCli, InterruptStopsASearchWithItsBestSoFar) {
  const std::vector<std::string> args{"macd", prices, "--range", "A2:B61", "--search", "1:1000,1:1000,1:1000"};
  const auto r = run(args, std::chrono::milliseconds(800));
  ASSERT_EQ(r.status, 1) << r.err;
  EXPECT_TRUE(r.out.starts_with("Running 1000000000 tests Now Testing ")) << r.out;
  EXPECT_TRUE(contains(r.out, "\nProfits and Losses : ")) << r.out;
  EXPECT_TRUE(contains(r.out, "\nSearch stopped after ")) << r.out;
  EXPECT_TRUE(r.out.ends_with(" of 1000000000 tests\n")) << r.out;
  EXPECT_FALSE(contains(r.out, "MACD  : ")) << r.out;  // no graph
  EXPECT_TRUE(r.err.starts_with("Search stopped after ")) << r.err;
  EXPECT_FALSE(contains(r.err, "Searching: "));  // progress only on a terminal
}

// Ctrl-C during an order selection of 8281 models and during a walk-forward of 1000 windows: what
// was done is printed, marked as stopped, and nothing after it (no estimate of the best model, no
// picture, no export); exit 1.
TEST(BatchCli, InterruptStopsASelectionAndAWalkForward) {
  const std::string dax = sharedData + "/dax-close.csv";
  struct Case {
    std::vector<std::string> args;
    std::string heading;  // the first line of what was done
    std::string stopped;  // the message, on stdout's last line and on stderr
    std::string after;    // what a finished run prints and a stopped one does not
  };
  const std::vector<Case> cases{
      {{"select", airline, "--log", "--dif", "(1)(12)", "--max-ar", "12", "--max-ma", "12", "--max-sar", "6",
        "--max-sma", "6", "--top", "3"},
       "ORDER SELECTION BY AIC : 8281 MODELS, ",
       "Selection stopped after ",
       "ESTIMATION"},
      {{"macd", dax, "--walk-forward", "1000:anchored", "--in-sample", "99"},
       "WALK-FORWARD : 1000 windows, anchored, in-sample 99 %\n",
       "Walk-forward stopped after ",
       "\n1000 "},  // the last window's row
  };
  for (const auto& c : cases) {
    TempDir dir;
    auto args = c.args;
    args.insert(args.end(), {"--plot", dir.file("p.png")});
    if (args[0] == "macd") args.insert(args.end(), {"--export", dir.file("x.xlsx")});
    const auto r = run(args, std::chrono::milliseconds(800));
    ASSERT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(contains(r.out, c.heading)) << r.out.substr(0, 2000);
    const std::string lastLine = r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1);
    EXPECT_TRUE(lastLine.starts_with(c.stopped)) << lastLine;
    EXPECT_TRUE(r.err.starts_with(c.stopped)) << r.err;
    EXPECT_FALSE(contains(r.out, c.after)) << c.after;
    EXPECT_FALSE(contains(r.out, "Cancelled after"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("p.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.xlsx")));
  }
}

// With --search the text starts with what "GO!" leaves in the dialog: the boxes, the profit label,
// "Done..." (none for MACD, whose counter shows the tests instead), then the title "GRAPH" writes.
TEST(BatchCli, SearchTextsAsTheDialogsShowThem) {
  const std::vector<std::string> rsiArgs{"rsi", prices, "--range", "A2:B61", "--search", "3:5,60:70,30:40"};
  const auto rsi = runBatchJson(rsiArgs);
  const auto& best = rsi["search"]["best"];
  ASSERT_FALSE(best.is_null());
  EXPECT_EQ(beforeBacktest(run(rsiArgs).out),
            "RSI Length : " + std::to_string(static_cast<int>(best["length"].get<double>())) +
                "\nTop Level : " + std::to_string(static_cast<int>(best["top"].get<double>())) +
                "\nBottom Level : " + std::to_string(static_cast<int>(best["bottom"].get<double>())) +
                "\nProfits and Losses : " + rsi["search"]["label"].get<std::string>() + "\nDone...\n" +
                rsi["title"].get<std::string>() + "\n");
  EXPECT_EQ(rsi["search"]["label"].get<std::string>().size(), 8u);  // "%8.2f"

  const std::vector<std::string> macdArgs{"macd", prices, "--range", "A2:B61", "--search", "3:4,6:7,2:3"};
  auto macd = runBatchJson(macdArgs);
  auto& lengths = macd["search"]["best"];
  ASSERT_FALSE(lengths.is_null());
  auto label = macd["search"]["label"].get<std::string>();
  EXPECT_EQ(label.substr(label.size() - 4, 1), ".");  // "%8.3F"
  EXPECT_EQ(
      beforeBacktest(run(macdArgs).out),
      "Running 8 tests Now Testing 8\nFirst Moving Average Length : " +
          std::to_string(static_cast<int>(lengths["first"].get<double>())) +
          "\nSecond Moving Average Length : " + std::to_string(static_cast<int>(lengths["second"].get<double>())) +
          "\nEnvelope Moving Average Length : " + std::to_string(static_cast<int>(lengths["envelope"].get<double>())) +
          "\nProfits and Losses : " + label + "\n" + macd["title"].get<std::string>() + "\n");
}

TEST(BatchCli, TransformsCompound) {
  auto j = runBatchJson({"transform", values10, "--transform", "log", "--transform", "difference:1"});
  const std::vector<double> v{5, 7, 6, 10, 9, 12, 11, 15, 14, 18};
  ASSERT_EQ(j["series"].size(), 10u);
  EXPECT_EQ(j["series"][0].get<double>(), 0.0);
  for (std::size_t i = 1; i < v.size(); ++i) {
    EXPECT_EQ(j["series"][i].get<double>(), std::log(v[i]) - std::log(v[i - 1])) << i;
  }
  EXPECT_EQ(j["values"][3].get<double>(), 10);  // the observations are never transformed
  EXPECT_EQ(j["title"].get<std::string>(), "DIFF ORDER:1");

  const auto text = run({"transform", values10, "--transform", "smooth:3"});
  EXPECT_TRUE(text.out.starts_with("SMOOTH:3P \nOBS#,OBSY\n1,5\n2,6\n")) << text.out;

  // The difference makes the first value 0, which the logarithm then refuses.
  const auto refused = run({"identify", values10, "--transform", "difference:1", "--transform", "log"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "Cannot Log transform\nSome Values are <= 0\n");

  // Indicators compute on the transformed series.
  auto ma = runBatchJson({"movavg", values10, "--transform", "difference:2", "--first", "2", "--second", "3"});
  EXPECT_EQ(ma["lines"]["OBSY"][0][1].get<double>(), -1.0);  // 5 - mean(5, 7)
  EXPECT_EQ(ma["lines"]["XMA1"][0][1].get<double>(), 0.0);   // (-1 + 1) / 2
}

TEST(BatchCli, ExportsReadBack) {
  TempDir dir;
  const std::string out = dir.file("ma.xlsx");
  const auto r = run({"movavg", prices, "--range", "A2:B61", "--first", "3", "--second", "8", "--export", out});
  ASSERT_EQ(r.status, 0) << r.err;
  const sheet::Workbook book = sheet::openWorkbook(out);
  ASSERT_EQ(book.sheetCount(), 2u);
  const auto index = book.findSheet("Sheet1");
  ASSERT_TRUE(index.has_value());
  const sheet::Sheet& s = book.sheet(*index);
  EXPECT_EQ(s.cell({3, 1}).text, "Date");
  EXPECT_EQ(s.cell({2, 2}).text, "Actual");
  EXPECT_EQ(s.cell({3, 2}).text, "OBSY");
  EXPECT_EQ(s.cell({2, 3}).text, "Transf");
  EXPECT_EQ(s.cell({3, 3}).text, "OBSY");
  EXPECT_EQ(s.cell({3, 4}).text, "XMA1");
  EXPECT_EQ(s.cell({3, 5}).text, "XMA2");
  EXPECT_EQ(s.cell({3, 6}).kind, sheet::CellKind::empty);
  EXPECT_EQ(s.columnFormat(1), "mm/dd/yy");
  EXPECT_EQ(s.columnFormat(2), "0.0000");
  EXPECT_EQ(s.cell({4, 1}).number, 43831);  // 2020-01-01
  EXPECT_EQ(s.cell({4, 2}).number, 103.77);
  EXPECT_EQ(s.cell({63, 2}).number, s.cell({63, 3}).number);
  EXPECT_EQ(s.cell({5, 4}).kind, sheet::CellKind::empty);  // XMA1 starts at position 3, row 6
  EXPECT_EQ(s.cell({6, 4}).kind, sheet::CellKind::number);
  EXPECT_EQ(s.cell({10, 5}).kind, sheet::CellKind::empty);
  EXPECT_EQ(s.cell({11, 5}).kind, sheet::CellKind::number);
  EXPECT_EQ(s.cell({6, 4}).number, (103.77 + 107.18 + s.cell({6, 2}).number) / 3);

  // The written workbook reads back through the tool itself (XLSX in), sheet names in any case.
  auto back = runBatchJson({"transform", out, "--sheet", "SHEET1", "--range", "A4:B63"});
  EXPECT_EQ(back["nobs"].get<double>(), 60);
  EXPECT_EQ(back["x"][0].get<double>(), 43831);
  EXPECT_EQ(back["values"][59].get<double>(), s.cell({63, 2}).number);

  const std::string idOut = dir.file("id.xlsx");
  const auto id =
      run({"identify", airline, "--range", "A2:B145", "--log", "--dif", "(1)(12)", "--lags", "6", "--export", idOut});
  ASSERT_EQ(id.status, 0) << id.err;
  auto j = runBatchJson({"identify", airline, "--range", "A2:B145", "--log", "--dif", "(1)(12)", "--lags", "6"});
  const sheet::Workbook idBook = sheet::openWorkbook(idOut);
  const sheet::Sheet& t = idBook.sheet(*idBook.findSheet("Sheet1"));
  EXPECT_EQ(t.cell({1, 1}).text, "SORVANE BOX-JENKINS IDENTIFICATION RESULTS.");
  EXPECT_EQ(t.cell({3, 1}).text, "BASED ON EXCEL RANGE : $A$2:$B$145");
  EXPECT_EQ(t.cell({16, 1}).text, "LAG");
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(t.cell({16 + k, 1}).number, k);
    EXPECT_EQ(t.cell({16 + k, 1}).numberFormat, "####");
    EXPECT_EQ(t.cell({16 + k, 2}).number, j["lags"][static_cast<std::size_t>(k - 1)]["acf"].get<double>());
    EXPECT_EQ(t.cell({16 + k, 4}).numberFormat, "#.000");
  }
  EXPECT_EQ(t.cell({23, 1}).kind, sheet::CellKind::empty);

  // Estimation and forecasting: the window's complete tables, forecasts dated in the sheet's format.
  const std::vector<std::string> model{"--log", "--dif", "(1)(12)", "--ma", "(1)(12)"};
  auto withModel = [&](std::vector<std::string> args) {
    args.insert(args.end(), model.begin(), model.end());
    return args;
  };
  const std::string estOut = dir.file("est.xlsx");
  ASSERT_EQ(run(withModel({"estimate", airline, "--range", "B2:B145", "--export", estOut})).status, 0);
  const auto est = runBatchJson(withModel({"estimate", airline, "--range", "B2:B145"}));
  const sheet::Workbook estBook = sheet::openWorkbook(estOut);
  const sheet::Sheet& e = estBook.sheet(*estBook.findSheet("Sheet1"));
  EXPECT_EQ(e.cell({1, 1}).text, "SORVANE BOX-JENKINS ESTIMATION RESULTS.");
  EXPECT_EQ(e.cell({14, 1}).text, "MA(1)");
  EXPECT_EQ(e.cell({14, 2}).number, est["params"][0]["value"].get<double>());
  EXPECT_EQ(e.cell({14, 2}).numberFormat, "0.00000");

  const std::string fcOut = dir.file("fc.xlsx");
  ASSERT_EQ(run(withModel({"forecast", airline, "--range", "A2:B145", "--export", fcOut})).status, 0);
  const auto fc = runBatchJson(withModel({"forecast", airline, "--range", "A2:B145"}));
  const sheet::Workbook fcBook = sheet::openWorkbook(fcOut);
  const sheet::Sheet& f = fcBook.sheet(*fcBook.findSheet("Sheet1"));
  EXPECT_EQ(f.cell({1, 1}).text, "SORVANE BOX-JENKINS FORECASTING RESULTS.");
  std::int32_t heading = 1;
  while (heading < 100 && f.cell({heading, 1}).text != "DATE") ++heading;
  ASSERT_LT(heading, 100);
  EXPECT_EQ(f.cell({heading + 1, 1}).number, 22282);  // 1961-01-01
  EXPECT_EQ(f.cell({heading + 1, 1}).numberFormat, "yyyy-mm-dd");
  EXPECT_EQ(f.cell({heading + 1, 3}).number, fc["forecasts"][0]["forecast"].get<double>());
  EXPECT_EQ(f.cell({heading + 12, 1}).number, 22616);  // 1961-12-01
  EXPECT_EQ(f.cell({heading + 1, 5}).kind, sheet::CellKind::empty);
}

// --export and --plot replace nothing but a regular file that is not the input: every refusal
// leaves the target as it was and writes nothing. The workbook is named as a picture for --plot
// (its format comes from its content), so each target name suits its option.
TEST(BatchCli, OutputsRefuseTargetsTheyMustNotReplace) {
  for (const std::string option : {"--export", "--plot"}) {
    TempDir dir;
    const std::string extension = option == "--export" ? ".xlsx" : ".png";
    const std::string book = dir.file("book" + extension);
    ASSERT_EQ(run({"transform", values10, "--export", dir.file("book.xlsx")}).status, 0);
    if (extension != ".xlsx") std::filesystem::rename(dir.file("book.xlsx"), book);
    const std::string bytes = readBytes(book);
    std::filesystem::create_hard_link(book, dir.file("hard" + extension));
    std::filesystem::create_symlink(book, dir.file("soft" + extension));
    ASSERT_EQ(::mkfifo(dir.file("pipe" + extension).c_str(), 0600), 0);
    std::filesystem::create_symlink(dir.file("pipe" + extension), dir.file("to-pipe" + extension));
    std::filesystem::create_directory(dir.file("folder" + extension));

    struct Case {
      std::string target;
      std::string message;
    };
    const std::vector<Case> cases{
        {book, "it is the input file"},
        {dir.file("hard" + extension), "it is the input file"},
        {dir.file("soft" + extension), "it is the input file"},
        {dir.file("pipe" + extension), "it exists and is a pipe"},
        {dir.file("to-pipe" + extension), "it exists and is a pipe"},
        {dir.file("folder" + extension), "it exists and is a folder"},
    };
    for (const auto& c : cases) {
      const auto r = run({"movavg", book, "--sheet", "values10", option, c.target});
      EXPECT_EQ(r.status, 1) << option << " " << c.target;
      EXPECT_TRUE(contains(r.err, "orlenta-batch: " + option + " '" + c.target + "': " + c.message)) << r.err;
      EXPECT_TRUE(r.out.empty()) << r.out;
    }
    EXPECT_EQ(readBytes(book), bytes) << option;
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("pipe" + extension)));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder" + extension)));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("soft" + extension)));
    // Whatever was refused, no hidden temporary is left beside the targets.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      EXPECT_NE(entry.path().filename().string().find(".tmp"), 0u) << entry.path();
  }
}

// In a sticky, world-writable folder (as /tmp), a final symbolic link of another user is never
// followed by an output, so it cannot redirect the write onto the user's own files; a link of
// the user's own is followed as anywhere else. The foreign owner needs root to make.
TEST(BatchCli, OutputsNeverFollowAnotherUsersLinkInASharedFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a link look foreign needs root";
  TempDir dir;
  const std::string shared = dir.file("shared");
  std::filesystem::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const std::string victim = dir.file("private.xlsx");
  { std::ofstream(victim) << "secret"; }
  ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
  for (const std::string option : {"--export", "--plot"}) {
    const std::string link = shared + "/out" + (option == "--export" ? ".xlsx" : ".png");
    std::filesystem::create_symlink(victim, link);
    ASSERT_EQ(::lchown(link.c_str(), 54321, 54321), 0);
    const auto r = run({"movavg", values10, option, link});
    EXPECT_EQ(r.status, 1) << option;
    EXPECT_TRUE(contains(r.err, option + " '" + link + "': it is a symbolic link of another user")) << r.err;
    EXPECT_EQ(readBytes(victim), "secret");
    // The user's own link there is followed: the file it names is replaced.
    ASSERT_EQ(::lchown(link.c_str(), ::geteuid(), ::getegid()), 0);
    EXPECT_EQ(run({"movavg", values10, option, link}).status, 0) << option;
    EXPECT_NE(readBytes(victim), "secret");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    std::filesystem::remove(link);
    { std::ofstream(victim) << "secret"; }
  }
}

TEST(BatchCli, ExportNamesAndRegularTargets) {
  TempDir dir;
  const std::string book = dir.file("book.xlsx");
  ASSERT_EQ(run({"transform", values10, "--export", book}).status, 0);
  // The CSV itself, or any name without the extension, is a usage error.
  const std::string csv = dir.file("values.csv");
  std::filesystem::copy_file(values10, csv);
  const auto named = run({"movavg", csv, "--export", csv});
  EXPECT_EQ(named.status, 2);
  EXPECT_TRUE(contains(named.err, "does not end in .xlsx")) << named.err;
  EXPECT_EQ(readBytes(csv), readBytes(values10));

  // A regular file, also in another case of the extension, is replaced.
  const std::string other = dir.file("other.XLSX");
  { std::ofstream(other) << "old"; }
  EXPECT_EQ(run({"transform", book, "--sheet", "values10", "--export", other}).status, 0);
  EXPECT_EQ(sheet::openWorkbook(other).sheetCount(), 3u);
}

}  // namespace
}  // namespace orlenta::cli
