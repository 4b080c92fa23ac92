// The batch tool run in-process: what depends on the terminal, and the JSON document's shape.
#include "cli/batch_run.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

namespace orlenta::cli {
namespace {

const std::string airline = std::string(ORLENTA_TEST_DATA) + "/airline-passengers.csv";

TEST(BatchRun, RedRowsAreColouredOnlyOnATerminal) {
  const std::vector<std::string> args{"identify", airline, "--range", "A2:B145", "--lags", "3"};
  for (const bool terminal : {true, false}) {
    std::ostringstream out, err;
    ASSERT_EQ(runBatch(args, out, err, terminal), exitSuccess) << err.str();
    // Every lag of the undifferenced series is significant: all three rows are red.
    const std::string text = out.str();
    EXPECT_EQ(text.find("\x1b[31m  1 ") != std::string::npos, terminal) << text;
    EXPECT_EQ(text.find("\x1b[31m  3 ") != std::string::npos, terminal);
    EXPECT_NE(text.find("  2    "), std::string::npos);
  }
}

TEST(BatchRun, JsonIsOneDocumentWithTheCommonKeys) {
  std::ostringstream out, err;
  const std::vector<std::string> args{"estimate", airline, "--range", "A2:B145", "--ar", "(1)", "--json"};
  ASSERT_EQ(runBatch(args, out, err, true), exitSuccess) << err.str();
  EXPECT_EQ(out.str().find("\x1b["), std::string::npos);
  auto doc = nlohmann::json::parse(out.str());
  for (const char* key : {"command", "nobs", "columnCount", "series", "messages", "status", "params", "average", "rss",
                          "variance", "obsCount", "extLength", "residuals", "iterations", "lags", "report"}) {
    EXPECT_TRUE(doc.contains(key)) << key;
  }
  ASSERT_EQ(doc["params"].size(), 2u);
  EXPECT_EQ(doc["params"][0]["kind"].get<std::string>(), "AR");
  EXPECT_EQ(doc["params"][1]["kind"].get<std::string>(), "CONSTANT");
  EXPECT_EQ(doc["params"][1]["factor"].get<double>(), 0);
  EXPECT_EQ(doc["obsCount"].get<double>(), 144);
  EXPECT_EQ(doc["residuals"].size(), 144u);
  // The average is the constant over (1 - phi).
  EXPECT_NEAR(doc["average"].get<double>(),
              doc["params"][1]["value"].get<double>() / (1 - doc["params"][0]["value"].get<double>()), 1e-9);
}

// A cancel flag raised during a long search: the progress shows on the terminal's stream and is
// cleared, the best so far is kept and marked as stopped, nothing is graphed, and the run fails.
TEST(BatchRun, CancelStopsALongSearchThatShowsItsProgress) {
  struct Case {
    std::vector<std::string> args;
    const char* doneLine;  // the dialog's end of search, not shown for a stopped one
  };
  const std::vector<Case> cases{
      {{"rsi", airline, "--range", "A2:B145", "--search", "2:144,1:2000,1:3000"}, "Done..."},
      {{"macd", airline, "--range", "A2:B145", "--search", "1:1000,1:1000,1:1000", "--json"}, nullptr},
  };
  for (const auto& c : cases) {
    std::atomic<bool> cancel{false};
    std::ostringstream out, err, progress;
    const RunTerminal terminal{.progress = &progress, .cancel = &cancel};
    std::thread stop([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(1200));
      cancel = true;
    });
    const int status = runBatch(c.args, out, err, terminal);
    stop.join();
    EXPECT_EQ(status, exitAnalysisStopped) << err.str();
    const std::string shown = progress.str();
    EXPECT_TRUE(shown.starts_with("\rSearching: ")) << shown;
    EXPECT_NE(shown.find(" tests ("), std::string::npos) << shown;
    EXPECT_TRUE(shown.ends_with("\r\x1b[K")) << shown;
    EXPECT_TRUE(err.str().starts_with("Search stopped after ")) << err.str();
    if (c.doneLine != nullptr) {
      EXPECT_EQ(out.str().find(c.doneLine), std::string::npos) << out.str();
      EXPECT_NE(out.str().find("\nProfits and Losses : "), std::string::npos) << out.str();
      EXPECT_TRUE(out.str().ends_with("0000 tests\n")) << out.str();
    } else {
      auto doc = nlohmann::json::parse(out.str());
      EXPECT_TRUE(doc["search"]["stopped"].get<bool>());
      EXPECT_LT(doc["search"]["tests"].get<double>(), doc["search"]["announced"].get<double>());
      EXPECT_TRUE(doc["error"].get<std::string>().starts_with("Search stopped after "));
      EXPECT_FALSE(doc.contains("parameters"));
      EXPECT_FALSE(doc.contains("lines"));
    }
  }
}

// A terminal's stream that raises the cancel flag once a progress line of the given kind shows:
// the run is cancelled from its own thread, during the part of it that the line names.
class CancellingTerminal : public std::streambuf {
 public:
  explicit CancellingTerminal(std::string trigger) : trigger_(std::move(trigger)) {}
  std::atomic<bool> cancel{false};
  std::string shown;

 protected:
  int overflow(int ch) override {
    if (ch != traits_type::eof()) append(std::string(1, static_cast<char>(ch)));
    return ch;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    append(std::string(s, static_cast<std::size_t>(n)));
    return n;
  }

 private:
  void append(const std::string& text) {
    shown += text;
    if (shown.find(trigger_) != std::string::npos) cancel = true;
  }
  std::string trigger_;
};

// Cancel during an order selection and during a walk-forward (after the search before it ran to
// its end): the progress of each shows and is cleared, the JSON carries what was done with
// "stopped", and the run fails with the stop message.
TEST(BatchRun, CancelStopsASelectionAndAWalkForwardThatShowTheirProgress) {
  const std::string dax = std::string(ORLENTA_TEST_DATA) + "/dax-close.csv";
  struct Case {
    std::vector<std::string> args;
    std::string trigger;
    std::string stopped;
  };
  const std::vector<Case> cases{
      {{"select", airline, "--log", "--dif", "(1)(12)", "--max-ar", "12", "--max-ma", "12", "--max-sar", "6",
        "--max-sma", "6", "--json"},
       "\rFitting: ",
       "Selection stopped after "},
      {{"macd", dax, "--search", "5:20,10:30,7:20", "--walk-forward", "1000:anchored", "--in-sample", "99", "--json"},
       "\rWalk-forward: window ",
       "Walk-forward stopped after "},
  };
  for (const auto& c : cases) {
    CancellingTerminal buffer(c.trigger);
    std::ostream progress(&buffer);
    std::ostringstream out, err;
    const RunTerminal terminal{.progress = &progress, .cancel = &buffer.cancel};
    EXPECT_EQ(runBatch(c.args, out, err, terminal), exitAnalysisStopped) << err.str();
    EXPECT_TRUE(buffer.cancel.load());
    EXPECT_NE(buffer.shown.find(" - Ctrl-C stops"), std::string::npos) << buffer.shown;
    EXPECT_TRUE(buffer.shown.ends_with("\r\x1b[K")) << buffer.shown;
    EXPECT_TRUE(err.str().starts_with(c.stopped)) << err.str();
    auto doc = nlohmann::json::parse(out.str());
    EXPECT_TRUE(doc["error"].get<std::string>().starts_with(c.stopped));
    if (c.args[0] == "select") {
      EXPECT_TRUE(doc["stopped"].get<bool>());
      EXPECT_LT(doc["modelsFitted"].get<double>(), doc["modelCount"].get<double>());
      EXPECT_EQ(doc["models"].size(), 8281u);  // every model listed, those not fitted as such
      EXPECT_FALSE(doc.contains("estimation"));
    } else {
      EXPECT_TRUE(doc["search"]["tests"] == doc["search"]["announced"]);  // the search before it ran out
      const auto& walk = doc["walkForward"];
      EXPECT_TRUE(walk["stopped"].get<bool>());
      EXPECT_LT(walk["windows"].size(), 1000u);
      EXPECT_LT(walk["tests"].get<double>(), walk["announced"].get<double>());
      EXPECT_TRUE(doc.contains("backtest"));
    }
  }
}

// A search's output is the same at every thread count, whether --threads or ORLENTA_THREADS sets it.
TEST(BatchRun, SearchesGiveTheSameBytesAtEveryThreadCount) {
  const std::vector<std::vector<std::string>> runs{
      {"movavg", airline, "--range", "A2:B145", "--search", "2:30,5:60", "--json"},
      {"rsi", airline, "--range", "A2:B145", "--search", "--walk-forward", "3", "--json"},
      {"select", airline, "--range", "A2:B145", "--log", "--dif", "(1)(12)", "--max-ar", "2", "--max-ma", "2",
       "--json"},
  };
  for (const auto& args : runs) {
    SCOPED_TRACE(args[0]);
    const auto run = [&](const std::vector<std::string>& extra) {
      std::vector<std::string> all = args;
      all.insert(all.end(), extra.begin(), extra.end());
      std::ostringstream out, err;
      EXPECT_EQ(runBatch(all, out, err, false), exitSuccess) << err.str();
      return out.str();
    };
    const std::string one = run({"--threads", "1"});
    EXPECT_FALSE(one.empty());
    for (const char* threads : {"2", "3", "8"}) EXPECT_EQ(run({"--threads", threads}), one) << threads;
    ::setenv("ORLENTA_THREADS", "5", 1);
    EXPECT_EQ(run({}), one);
    ::unsetenv("ORLENTA_THREADS");
    EXPECT_EQ(run({}), one);
  }
}

}  // namespace
}  // namespace orlenta::cli
