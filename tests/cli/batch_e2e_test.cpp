// End-to-end runs of the built orlenta-batch on small workbooks: text, JSON, exit codes, exports.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "json_value.hpp"
#include "sheet/io/workbook_file.hpp"

extern char** environ;

namespace orlenta::cli {
namespace {

using testing::JsonValue;
using testing::parseJson;

const std::string dataDir = ORLENTA_CLI_TEST_DATA;
const std::string sharedData = ORLENTA_TEST_DATA;
const std::string airline = sharedData + "/airline-passengers.csv";
const std::string values10 = dataDir + "/values10.csv";
const std::string prices = dataDir + "/dates_prices.csv";

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orlenta-batch-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Runs the binary with the arguments, stdout and stderr captured in files.
RunResult run(const std::vector<std::string>& args) {
  TempDir dir;
  const std::string outPath = dir.file("out");
  const std::string errPath = dir.file("err");
  std::vector<std::string> all{ORLENTA_BATCH_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  RunResult result;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = readFile(outPath);
  result.err = readFile(errPath);
  return result;
}

JsonValue runJson(std::vector<std::string> args, int expectedStatus = 0) {
  args.emplace_back("--json");
  const RunResult r = run(args);
  EXPECT_EQ(r.status, expectedStatus) << r.err;
  return parseJson(r.out);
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
  const auto textJson = runJson({"movavg", dataDir + "/text_cell.csv"}, 1);
  EXPECT_EQ(textJson["error"].string, textJson["messages"][0].string);
  EXPECT_TRUE(contains(textJson["error"].string, "\rFirst Column"));
  EXPECT_EQ(textJson["nobs"].number, 10);

  const auto oneCell = run({"identify", values10, "--range", "A3"});
  EXPECT_EQ(oneCell.status, 1);
  EXPECT_EQ(oneCell.err, "No Range Selected!\n");

  // Without --range the used range is read without its row of headings; a text cell further
  // down still stops the load.
  const auto header = runJson({"identify", airline});
  EXPECT_EQ(header["range"].string, "$A$2:$B$145");
  EXPECT_EQ(header["nobs"].number, 144);

  const auto sheet = run({"identify", values10, "--sheet", "Nope"});
  EXPECT_EQ(sheet.status, 1);
  EXPECT_TRUE(contains(sheet.err, "no sheet named 'Nope'")) << sheet.err;
}

TEST(BatchCli, IdentifyTextAndJson) {
  const auto r = run({"identify", airline, "--range", "A2:B145", "--log", "--dif", "(1)(12)"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("SORVANE Box-Jenkins IDENTIFICATION\n\nBASED ON EXCEL RANGE : $A$2:$B$145\n"));
  EXPECT_TRUE(contains(r.out, "DIFFERENCING   FACTOR(S) : (1)(12)\n"));
  EXPECT_TRUE(contains(r.out, "EFFECTIVE NUMBER OF OBSERVATIONS       :    131\n"));
  EXPECT_TRUE(contains(r.out, "\n 24   "));
  EXPECT_FALSE(contains(r.out, "\x1b["));  // no colours when stdout is not a terminal

  const auto j = runJson({"identify", airline, "--range", "A2:B145", "--log", "--dif", "(1)(12)", "--lags", "12"});
  EXPECT_EQ(j["command"].string, "identify");
  EXPECT_EQ(j["nobs"].number, 144);
  EXPECT_EQ(j["columnCount"].number, 2);
  EXPECT_EQ(j["n"].number, 131);
  EXPECT_EQ(j["series"].size(), 144u);
  EXPECT_EQ(j["series"][0].number, 112);  // the plotted series, before the identification's own log
  EXPECT_EQ(j["messages"].size(), 0u);
  ASSERT_EQ(j["lags"].size(), 12u);
  const auto& lag1 = j["lags"][0];
  EXPECT_EQ(lag1["lag"].number, 1);
  EXPECT_NEAR(lag1["acf"].number, -0.3411, 1e-4);
  EXPECT_NEAR(lag1["se"].number, std::sqrt(130.0) / 131.0, 1e-12);
  EXPECT_NEAR(lag1["sePacf"].number, 1.0 / std::sqrt(131.0), 1e-12);
  EXPECT_TRUE(lag1["red"].boolean);
  EXPECT_TRUE(lag1.has("q") && lag1.has("pacf"));
  EXPECT_NEAR(j["tMean"].number, j["mean"].number / (j["sd"].number / std::sqrt(131.0)), 1e-12);
}

TEST(BatchCli, EstimateAirlineModel) {
  const auto r = run(with({"estimate", airline}, airlineModel));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "NO CONSTANT. \n"));
  EXPECT_TRUE(contains(r.out, "MA(1)          0.3772"));
  EXPECT_TRUE(contains(r.out, "NUMBER OF OBSERVATIONS                  :    131\n"));

  const auto j = runJson(with({"estimate", airline}, airlineModel));
  EXPECT_EQ(j["status"].number, 0);
  ASSERT_EQ(j["params"].size(), 2u);
  // Reference: R arima(log(x), c(0,1,1), list(c(0,1,1), 12), method = "CSS"), the same objective
  // (tests/arima/reference/estimation_references.R); 1e-4 is where the fit stops.
  EXPECT_EQ(j["params"][0]["kind"].string, "MA");
  EXPECT_EQ(j["params"][0]["factor"].number, 1);
  EXPECT_EQ(j["params"][0]["lag"].number, 1);
  EXPECT_NEAR(j["params"][0]["value"].number, 0.377162, 1e-4);
  EXPECT_EQ(j["params"][1]["factor"].number, 2);
  EXPECT_EQ(j["params"][1]["lag"].number, 12);
  EXPECT_NEAR(j["params"][1]["value"].number, 0.572379, 1e-4);
  EXPECT_NEAR(j["params"][1]["t"].number, j["params"][1]["value"].number / j["params"][1]["se"].number, 1e-12);
  EXPECT_NEAR(j["rss"].number, 0.181926, 1e-5);
  EXPECT_EQ(j["obsCount"].number, 131);
  EXPECT_EQ(j["extLength"].number, 131);
  EXPECT_GT(j["iterations"].number, 0);
  EXPECT_EQ(j["residuals"].size(), 131u);
  EXPECT_EQ(j["lags"].size(), 24u);
  EXPECT_NEAR(j["variance"].number, j["rss"].number / 131.0, 1e-15);

  const auto noParam = run({"estimate", values10, "--no-constant"});
  EXPECT_EQ(noParam.status, 1);
  EXPECT_EQ(noParam.err, "Model with No Parameter : Error!\n");
}

TEST(BatchCli, ForecastAirlineModel) {
  const auto j = runJson(with({"forecast", airline}, airlineModel));
  ASSERT_EQ(j["forecasts"].size(), 12u);
  const auto& first = j["forecasts"][0];
  EXPECT_EQ(first["case"].number, 145);
  EXPECT_TRUE(first["actual"].isNull());
  EXPECT_LT(first["lower"].number, first["forecast"].number);
  EXPECT_LT(first["forecast"].number, first["upper"].number);
  EXPECT_NEAR(first["forecast"].number, 450.61, 0.5);  // about 450 passengers in January 1961
  EXPECT_EQ(j["residuals"].size(), 131u);

  const auto early = runJson(with({"forecast", airline, "--origin", "138", "--horizon", "8"}, airlineModel));
  ASSERT_EQ(early["forecasts"].size(), 8u);
  for (std::size_t h = 0; h < 8; ++h) {
    const auto& row = early["forecasts"][h];
    EXPECT_EQ(row["case"].number, 139 + static_cast<double>(h));
    if (h < 6) {
      EXPECT_EQ(row["actual"].number, early["series"][138 + h].number);
    } else {
      EXPECT_TRUE(row["actual"].isNull());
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

  const auto j = runJson({"movavg", values10, "--first", "3", "--second", "5"});
  EXPECT_EQ(j["parameters"]["first"].number, 3);
  EXPECT_EQ(j["parameters"]["second"].number, 5);
  EXPECT_EQ(j["lines"]["XMA1"].size(), 8u);
  EXPECT_EQ(j["lines"]["XMA2"].size(), 6u);
  EXPECT_EQ(j["lines"]["XMA1"][0][0].number, 3);             // X of position 3
  EXPECT_NEAR(j["lines"]["XMA1"][0][1].number, 6.0, 1e-12);  // (5 + 7 + 6) / 3
  EXPECT_FALSE(j.has("search"));

  const auto s = runJson({"movavg", prices, "--range", "A2:B61", "--search", "2:6,5:12"});
  const auto& search = s["search"];
  EXPECT_EQ(search["tests"].number, 40);
  ASSERT_FALSE(search["best"].isNull());
  EXPECT_EQ(search["best"]["first"].number, s["parameters"]["first"].number);
  EXPECT_EQ(search["best"]["second"].number, s["parameters"]["second"].number);
  EXPECT_EQ(search["bestProfit"].number, s["profit"].number);

  const auto text = run({"movavg", prices, "--range", "A2:B61", "--search", "2:6,5:12", "--series"});
  EXPECT_TRUE(text.out.starts_with("First Moving Average Length : "));
  EXPECT_TRUE(contains(text.out, "\nDone...\nRed  Moving Average : "));
  EXPECT_TRUE(contains(text.out, "\nDate,OBSY,XMA1,XMA2\n43831,103.77,"));

  // An empty range tests nothing and graphs the given lengths.
  const auto none = runJson({"movavg", values10, "--search", "5:4,1:3"});
  EXPECT_TRUE(none["search"]["best"].isNull());
  EXPECT_EQ(none["search"]["label"].string, "000000");
  EXPECT_EQ(none["parameters"]["first"].number, 10);
}

TEST(BatchCli, RsiAndMacd) {
  const auto rsi = runJson({"rsi", prices, "--range", "A2:B61", "--length", "5", "--top", "65", "--bottom", "35"});
  EXPECT_EQ(rsi["lines"]["XRSI"].size(), 56u);
  EXPECT_EQ(rsi["lines"]["XRSILOW"][0][1].number, 65);  // XRSILOW carries the top level
  EXPECT_EQ(rsi["lines"]["XRSIHIGH"][0][1].number, 35);
  EXPECT_TRUE(contains(rsi["title"].string, "RSI Length : 5  TOP Level : 65  BOTTOM Level : 35  PAST PROFIT : "));
  const auto badRsi = run({"rsi", values10, "--length", "1"});
  EXPECT_EQ(badRsi.status, 1);
  EXPECT_FALSE(badRsi.err.empty());

  const auto macd = runJson({"macd", prices, "--range", "A2:B61", "--search", "3:4,6:7,2:3"});
  EXPECT_EQ(macd["search"]["tests"].number, 8);
  EXPECT_EQ(macd["search"]["announced"].number, 8);
  EXPECT_EQ(macd["lines"]["XMACD"].size(), 59u);
  EXPECT_EQ(macd["lines"]["XMACDSIG"].size(), 59u);
  const auto text = run({"macd", prices, "--range", "A2:B61", "--search", "3:4,6:7,2:3"});
  EXPECT_TRUE(text.out.starts_with("Running 8 tests Now Testing 8\n")) << text.out;
  EXPECT_TRUE(contains(text.out, "\nMACD  : "));
}

// The text up to the back-test report, which follows the dialog's lines after an empty line.
std::string beforeBacktest(const std::string& out) { return out.substr(0, out.find("\nBACK-TEST REPORT : ")); }

// With --search the text starts with what "GO!" leaves in the dialog: the boxes, the profit label,
// "Done..." (none for MACD, whose counter shows the tests instead), then the title "GRAPH" writes.
TEST(BatchCli, SearchTextsAsTheDialogsShowThem) {
  const std::vector<std::string> rsiArgs{"rsi", prices, "--range", "A2:B61", "--search", "3:5,60:70,30:40"};
  const auto rsi = runJson(rsiArgs);
  const auto& best = rsi["search"]["best"];
  ASSERT_FALSE(best.isNull());
  EXPECT_EQ(beforeBacktest(run(rsiArgs).out),
            "RSI Length : " + std::to_string(static_cast<int>(best["length"].number)) +
                "\nTop Level : " + std::to_string(static_cast<int>(best["top"].number)) +
                "\nBottom Level : " + std::to_string(static_cast<int>(best["bottom"].number)) +
                "\nProfits and Losses : " + rsi["search"]["label"].string + "\nDone...\n" + rsi["title"].string + "\n");
  EXPECT_EQ(rsi["search"]["label"].string.size(), 8u);  // "%8.2f"

  const std::vector<std::string> macdArgs{"macd", prices, "--range", "A2:B61", "--search", "3:4,6:7,2:3"};
  const auto macd = runJson(macdArgs);
  const auto& lengths = macd["search"]["best"];
  ASSERT_FALSE(lengths.isNull());
  const auto label = macd["search"]["label"].string;
  EXPECT_EQ(label.substr(label.size() - 4, 1), ".");  // "%8.3F"
  EXPECT_EQ(beforeBacktest(run(macdArgs).out),
            "Running 8 tests Now Testing 8\nFirst Moving Average Length : " +
                std::to_string(static_cast<int>(lengths["first"].number)) +
                "\nSecond Moving Average Length : " + std::to_string(static_cast<int>(lengths["second"].number)) +
                "\nEnvelope Moving Average Length : " + std::to_string(static_cast<int>(lengths["envelope"].number)) +
                "\nProfits and Losses : " + label + "\n" + macd["title"].string + "\n");
}

TEST(BatchCli, TransformsCompound) {
  const auto j = runJson({"transform", values10, "--transform", "log", "--transform", "difference:1"});
  const std::vector<double> v{5, 7, 6, 10, 9, 12, 11, 15, 14, 18};
  ASSERT_EQ(j["series"].size(), 10u);
  EXPECT_EQ(j["series"][0].number, 0.0);
  for (std::size_t i = 1; i < v.size(); ++i) {
    EXPECT_EQ(j["series"][i].number, std::log(v[i]) - std::log(v[i - 1])) << i;
  }
  EXPECT_EQ(j["values"][3].number, 10);  // the observations are never transformed
  EXPECT_EQ(j["title"].string, "DIFF ORDER:1");

  const auto text = run({"transform", values10, "--transform", "smooth:3"});
  EXPECT_TRUE(text.out.starts_with("SMOOTH:3P \nOBS#,OBSY\n1,5\n2,6\n")) << text.out;

  // The difference makes the first value 0, which the logarithm then refuses.
  const auto refused = run({"identify", values10, "--transform", "difference:1", "--transform", "log"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "Cannot Log transform\nSome Values are <= 0\n");

  // Indicators compute on the transformed series.
  const auto ma = runJson({"movavg", values10, "--transform", "difference:2", "--first", "2", "--second", "3"});
  EXPECT_EQ(ma["lines"]["OBSY"][0][1].number, -1.0);  // 5 - mean(5, 7)
  EXPECT_EQ(ma["lines"]["XMA1"][0][1].number, 0.0);   // (-1 + 1) / 2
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
  const auto back = runJson({"transform", out, "--sheet", "SHEET1", "--range", "A4:B63"});
  EXPECT_EQ(back["nobs"].number, 60);
  EXPECT_EQ(back["x"][0].number, 43831);
  EXPECT_EQ(back["values"][59].number, s.cell({63, 2}).number);

  const std::string idOut = dir.file("id.xlsx");
  const auto id =
      run({"identify", airline, "--range", "A2:B145", "--log", "--dif", "(1)(12)", "--lags", "6", "--export", idOut});
  ASSERT_EQ(id.status, 0) << id.err;
  const auto j = runJson({"identify", airline, "--range", "A2:B145", "--log", "--dif", "(1)(12)", "--lags", "6"});
  const sheet::Workbook idBook = sheet::openWorkbook(idOut);
  const sheet::Sheet& t = idBook.sheet(*idBook.findSheet("Sheet1"));
  EXPECT_EQ(t.cell({1, 1}).text, "SORVANE BOX-JENKINS IDENTIFICATION RESULTS.");
  EXPECT_EQ(t.cell({3, 1}).text, "BASED ON EXCEL RANGE : $A$2:$B$145");
  EXPECT_EQ(t.cell({16, 1}).text, "LAG");
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(t.cell({16 + k, 1}).number, k);
    EXPECT_EQ(t.cell({16 + k, 1}).numberFormat, "####");
    EXPECT_EQ(t.cell({16 + k, 2}).number, j["lags"][static_cast<std::size_t>(k - 1)]["acf"].number);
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
  const auto est = runJson(withModel({"estimate", airline, "--range", "B2:B145"}));
  const sheet::Workbook estBook = sheet::openWorkbook(estOut);
  const sheet::Sheet& e = estBook.sheet(*estBook.findSheet("Sheet1"));
  EXPECT_EQ(e.cell({1, 1}).text, "SORVANE BOX-JENKINS ESTIMATION RESULTS.");
  EXPECT_EQ(e.cell({14, 1}).text, "MA(1)");
  EXPECT_EQ(e.cell({14, 2}).number, est["params"][0]["value"].number);
  EXPECT_EQ(e.cell({14, 2}).numberFormat, "0.00000");

  const std::string fcOut = dir.file("fc.xlsx");
  ASSERT_EQ(run(withModel({"forecast", airline, "--range", "A2:B145", "--export", fcOut})).status, 0);
  const auto fc = runJson(withModel({"forecast", airline, "--range", "A2:B145"}));
  const sheet::Workbook fcBook = sheet::openWorkbook(fcOut);
  const sheet::Sheet& f = fcBook.sheet(*fcBook.findSheet("Sheet1"));
  EXPECT_EQ(f.cell({1, 1}).text, "SORVANE BOX-JENKINS FORECASTING RESULTS.");
  std::int32_t heading = 1;
  while (heading < 100 && f.cell({heading, 1}).text != "DATE") ++heading;
  ASSERT_LT(heading, 100);
  EXPECT_EQ(f.cell({heading + 1, 1}).number, 22282);  // 1961-01-01
  EXPECT_EQ(f.cell({heading + 1, 1}).numberFormat, "yyyy-mm-dd");
  EXPECT_EQ(f.cell({heading + 1, 3}).number, fc["forecasts"][0]["forecast"].number);
  EXPECT_EQ(f.cell({heading + 12, 1}).number, 22616);  // 1961-12-01
  EXPECT_EQ(f.cell({heading + 1, 5}).kind, sheet::CellKind::empty);
}

}  // namespace
}  // namespace orlenta::cli
