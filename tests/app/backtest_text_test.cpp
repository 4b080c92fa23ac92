#include "app/backtest_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orlenta::app {
namespace {

BacktestReport sampleReport() {
  BacktestReport r;
  r.firstPosition = 3;
  r.lastPosition = 12;
  r.trades = {{3, 6, 1, 10.0, 12.5, 2.5}, {6, 9, -1, 12.5, 13.0, -0.5}};
  r.openTrade = Trade{9, 12, 1, 13.0, 14.25, 1.25};
  r.totalProfit = 2.0;
  r.winners = 1;
  r.losers = 1;
  r.winRate = 0.5;
  r.grossProfit = 2.5;
  r.grossLoss = -0.5;
  r.profitFactor = 5.0;
  r.largestWin = 2.5;
  r.largestLoss = -0.5;
  r.maxDrawdown = Drawdown{0.75, 6, 8};
  return r;
}

TEST(BacktestText, ReportLines) {
  text::LocaleSettings comma;
  comma.decimalSeparator = ',';
  EXPECT_EQ(backtestReportText(sampleReport(), comma),
            "BACK-TEST REPORT : positions 3 to 12\n"
            "Trades               : 2\n"
            "Winners              : 1\n"
            "Losers               : 1\n"
            "Win Rate             : 50,00 %\n"
            "Gross Profit         : 2,50\n"
            "Gross Loss           : -0,50\n"
            "Profit Factor        : 5,00\n"
            "Largest Win          : 2,50\n"
            "Largest Loss         : -0,50\n"
            "Max Drawdown         : 0,75 (positions 6 to 8)\n"
            "Closed Trades Profit : 2,00\n"
            "Open Position        : long from 9 at 13,00, marked at 14,25 on 12 : 1,25\n");

  // A run without a trade: the figures that have no value say so.
  BacktestReport flat;
  flat.firstPosition = 5;
  flat.lastPosition = 4;
  const auto rows = backtestReportRows(flat, {});
  ASSERT_EQ(rows.size(), 12u);
  for (const char* label : {"Win Rate", "Profit Factor", "Max Drawdown", "Open Position"}) {
    bool found = false;
    for (const auto& row : rows) {
      if (row.label == label) {
        EXPECT_EQ(row.value, "none") << label;
        found = true;
      }
    }
    EXPECT_TRUE(found) << label;
  }
  EXPECT_TRUE(backtestReportText(flat, {}).starts_with("BACK-TEST REPORT : no position\n"));
}

TEST(BacktestText, WalkForwardTable) {
  WalkForwardOutcome<MovingAverageLengths> o;
  WalkForwardWindow<MovingAverageLengths> first;
  first.span = {1, 40, 41, 50};
  first.best = MovingAverageLengths{5, 12};
  first.inSampleProfit = 20.0;
  first.outOfSample = sampleReport();
  first.outOfSample.totalProfit = 5.0;
  first.outOfSample.netProfit = 5.0;
  first.profitPerPositionRatio = 1.0;
  WalkForwardWindow<MovingAverageLengths> second;
  second.span = {11, 50, 51, 60};
  o.windows = {first, second};
  o.inSampleProfit = 20.0;
  o.outOfSampleProfit = 5.0;
  o.inSamplePositions = 80;
  o.outOfSamplePositions = 20;
  o.profitPerPositionRatio = 1.0;
  o.cancelled = true;
  WalkForwardOptions options;
  options.windows = 3;
  options.inSamplePercent = 62.5;
  EXPECT_EQ(walkForwardText(o, options, {}),
            "WALK-FORWARD : 3 windows, rolling, in-sample 62.5 %\n"
            "Window  In-Sample  Out-of-Sample  Parameters  In-Sample Profit  Out-of-Sample Profit  Trades  Ratio\n"
            "1         1 to 40       41 to 50  5,12                   20.00                  5.00       2   1.00\n"
            "2        11 to 50       51 to 60  none                    0.00                  0.00       0   none\n"
            "Total          80             20                         20.00                  5.00       2   1.00\n"
            "Cancelled after 2 windows\n");

  EXPECT_EQ(combinationText(RsiParameters{9, 70, 30}), "9,70,30");
  EXPECT_EQ(combinationText(MacdLengths{10, 26, 10}), "10,26,10");
}

}  // namespace
}  // namespace orlenta::app
