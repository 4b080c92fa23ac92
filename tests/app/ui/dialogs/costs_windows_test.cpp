// The costs of the back-test report window and the costs and objective of the walk-forward dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include "app/indicators.hpp"
#include "app/backtest_text.hpp"
#include "app/costed_backtests.hpp"
#include "app/dialog_defaults.hpp"
#include "app/risk_text.hpp"
#include "app/ui/dialogs/backtest_report_window.hpp"
#include "app/ui/dialogs/moving_average_form.hpp"
#include "app/ui/dialogs/walk_forward_form.hpp"
#include "chart/widget/chart_widget.hpp"
#include "tests/app/ui/dialogs/dialog_fixture.hpp"

namespace orlenta::app::ui {
namespace {

using testing::DialogTest;
using testing::randomWalk;

TEST(BacktestReportCosts, ApplyReRunsTheReportWithCosts) {
  std::vector<double> dates(400);
  for (std::size_t i = 0; i < dates.size(); ++i) dates[i] = 43830.0 + static_cast<double>(i);  // from 31 December 2019
  DialogTest t(randomWalk(400, 41), dates);
  std::optional<LastGraph> last;
  TForm1 form(t.context, &last);
  form.BitBtn1Click();
  ASSERT_TRUE(last);

  BacktestReportWindow window(*last, t.locale, &t.context);
  EXPECT_TRUE(window.CostsGroup->isEnabled());
  EXPECT_EQ(window.EditCommission->text(), "0");
  EXPECT_EQ(window.ReportTable->rowCount(), static_cast<int>(backtestReportRows(last->report, t.locale).size()));
  EXPECT_GT(window.DetailsTable->rowCount(), 20);
  EXPECT_EQ(window.EquityChart->chart().series(1).count(), last->report.benchmarkEquity.size());
  EXPECT_TRUE(window.reportText().contains("Periods per Year             : 365.25 (daily dates)"));
  EXPECT_TRUE(window.reportText().contains("\nYEARS\n"));

  window.EditCommission->setText("0.5");
  window.CheckPercent->setChecked(true);
  window.EditSlippage->setText("0.25");
  window.EditPeriods->setText("252");
  window.ApplyCostsClick();
  ASSERT_TRUE(t.messages.messages.empty()) << t.messages.messages.front();
  RecordingMessageSink none;
  const TradingCosts costs{0.5, true, 0.25};
  const BacktestReport expected = movingAverageBacktest(t.workspace, movingAveragesIndicator.defaults, costs, none);
  EXPECT_EQ(window.report().netProfit, expected.netProfit);
  EXPECT_EQ(window.report().costs, costs);
  EXPECT_TRUE(window.reportText().contains(QString::fromStdString(backtestReportText(expected, t.locale))));
  EXPECT_TRUE(window.reportText().contains("Periods per Year             : 252 (setting)"));

  // A refused box is shown and leaves the report as it was.
  window.EditSlippage->setText("-1");
  window.ApplyCostsClick();
  ASSERT_EQ(t.messages.messages.size(), 1u);
  EXPECT_EQ(t.messages.messages[0], "Slippage must be a number of 0 or more");
  EXPECT_EQ(window.report().costs, costs);

  // A transformation after the GRAPH changes the plotted series, not the report's lines.
  const auto plotted = t.workspace.slots.points(Slot::OBSY);
  t.workspace.slots.clear(Slot::OBSY);
  for (const auto& point : plotted) t.workspace.slots.add(Slot::OBSY, point.x, 100.0);
  window.EditSlippage->setText("0.25");
  window.ApplyCostsClick();
  EXPECT_EQ(window.report().trades, expected.trades);

  // Without the dialogs' context the group is off.
  const BacktestReportWindow plain(*last, t.locale);
  EXPECT_FALSE(plain.CostsGroup->isEnabled());
}

TEST(WalkForwardCosts, TheGroupsObjectiveAndCostsReachTheWalkForward) {
  DialogTest t(randomWalk(3000, 42));
  WalkForwardForm form(t.context, std::nullopt);
  EXPECT_EQ(form.ObjectiveBox->currentIndex(), 0);
  EXPECT_EQ(form.ObjectiveBox->itemText(2), "Sharpe Ratio per Bar");
  EXPECT_EQ(form.EditMinTrades->text(), "0");
  form.EditCommission->setText("1");
  form.EditSlippage->setText("0.5");
  form.ObjectiveBox->setCurrentIndex(static_cast<int>(ObjectiveKind::sharpe));
  form.EditMinTrades->setText("8");
  form.RunClick();
  ASSERT_TRUE(t.messages.messages.empty()) << t.messages.messages.front();

  RecordingMessageSink none;
  const SearchObjective objective{ObjectiveKind::sharpe, 8, {1.0, false, 0.5}};
  const auto expected =
      movingAverageWalkForward(t.workspace, movingAveragesIndicator.searchDefaults, WalkForwardOptions{}, objective, none);
  EXPECT_EQ(form.resultText().toStdString(),
            walkForwardText(expected, WalkForwardOptions{}, t.locale) + walkForwardObjectiveText(objective, t.locale));
  EXPECT_EQ(form.JoinedEquity->chart().series(0).count(), expected.equity.size());

  form.EditMinTrades->setText("many");
  form.RunClick();
  EXPECT_EQ(t.messages.messages.back(), "'many' is not a valid integer value");
}

}  // namespace
}  // namespace orlenta::app::ui
