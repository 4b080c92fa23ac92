// The back-test report of the last GRAPH and the walk-forward dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "app/backtest_text.hpp"
#include "app/indicator_backtests.hpp"
#include "app/indicators.hpp"
#include "app/ui/dialogs/backtest_report_window.hpp"
#include "app/ui/dialogs/dialogs.hpp"
#include "app/ui/dialogs/rsi_form.hpp"
#include "app/ui/dialogs/walk_forward_form.hpp"
#include "chart/widget/chart_widget.hpp"
#include "tests/app/ui/dialogs/dialog_fixture.hpp"

namespace orlenta::app::ui {
namespace {

using testing::DialogTest;
using testing::randomWalk;

std::vector<double> dayDates(std::size_t n) {
  std::vector<double> d(n);
  for (std::size_t i = 0; i < n; ++i) d[i] = 40000.0 + static_cast<double>(i);
  return d;
}

TEST(BacktestReportWindow, ShowsTheLastGraphsReport) {
  DialogTest t(randomWalk(300, 31), dayDates(300));
  std::optional<LastGraph> last;
  TForm2 form(t.context, &last);
  form.BitBtn1Click();
  ASSERT_TRUE(last);
  EXPECT_TRUE(last->xDates);
  EXPECT_EQ(last->x.front(), 40000.0 + 8);  // position 9, the RSI length
  EXPECT_EQ(last->title, t.workspace.title);

  BacktestReportWindow window(*last, t.locale);
  EXPECT_EQ(window.windowTitle(), "Back-test Report");
  const auto rows = backtestReportRows(last->report, t.locale);
  ASSERT_EQ(window.ReportTable->rowCount(), static_cast<int>(rows.size()));
  EXPECT_EQ(window.ReportTable->item(0, 0)->text().toStdString(), rows[0].label);
  EXPECT_EQ(window.ReportTable->item(0, 1)->text().toStdString(), rows[0].value);
  EXPECT_EQ(window.EquityChart->chart().series(0).count(), last->report.equity.size());
  EXPECT_TRUE(window.Heading->text().startsWith("RSI 9,70,30\nRSI Length : 9"));

  // Ctrl+C on the table copies the whole report as text.
  window.show();
  window.ReportTable->setFocus();
  QApplication::clipboard()->clear();
  QTest::keyClick(window.ReportTable, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), window.reportText());
  EXPECT_TRUE(window.reportText().contains(QString::fromStdString(backtestReportText(last->report, t.locale))));

  QDir().mkpath(ORLENTA_TEST_OUTPUT_DIR);
  const QString pdf = QStringLiteral(ORLENTA_TEST_OUTPUT_DIR) + "/backtest_report.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  window.printTo(printer);
  EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

TEST(BacktestReportWindow, WithoutAGraphSaysSo) {
  DialogTest t({1, 2, 3});
  EXPECT_EQ(runBacktestReport(t.context, std::nullopt), QDialog::Rejected);
  EXPECT_EQ(t.messages.messages, std::vector<std::string>{noGraphMessage});
}

TEST(WalkForwardDialog, RunsTheDefaultsAndShowsTheWindows) {
  DialogTest t(randomWalk(3000, 32));
  WalkForwardForm form(t.context, std::nullopt);
  EXPECT_TRUE(form.RuleMovingAverages->isChecked());
  EXPECT_EQ(form.EditWindows->text(), "5");
  EXPECT_EQ(form.EditInSample->text(), "80");
  EXPECT_EQ(form.RangeFrom[0]->text(), "5");
  EXPECT_EQ(form.RangeTo[1]->text(), "35");
  EXPECT_FALSE(form.RangeFrom[2]->isEnabled());
  form.RunClick();
  ASSERT_TRUE(t.messages.messages.empty()) << t.messages.messages.front();

  RecordingMessageSink none;
  const auto expected =
      movingAverageWalkForward(t.workspace, movingAveragesIndicator.searchDefaults, WalkForwardOptions{}, none);
  const auto rows = walkForwardRows(expected, t.locale);
  ASSERT_EQ(form.WindowsTable->rowCount(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(form.WindowsTable->item(i, 3)->text().toStdString(), rows[static_cast<std::size_t>(i)].parameters);
    EXPECT_EQ(form.WindowsTable->item(i, 5)->text().toStdString(), rows[static_cast<std::size_t>(i)].outOfSampleProfit);
  }
  EXPECT_EQ(form.JoinedEquity->chart().series(0).count(), expected.equity.size());
  EXPECT_EQ(form.resultText().toStdString(), walkForwardText(expected, WalkForwardOptions{}, t.locale));
  EXPECT_EQ(form.Status->text(), "Done...");
  EXPECT_TRUE(form.RunButton->isEnabled());

  // Another rule takes its own default ranges; a refusal is shown and changes nothing.
  form.RuleMacd->setChecked(true);
  EXPECT_EQ(form.RangeTo[2]->text(), "20");
  form.EditWindows->setText("0");
  form.RunClick();
  EXPECT_EQ(t.messages.messages.size(), 1u);
  EXPECT_EQ(form.WindowsTable->rowCount(), 6);
  form.EditWindows->setText("five");
  form.RunClick();
  EXPECT_EQ(t.messages.messages.back(), "'five' is not a valid integer value");
}

TEST(WalkForwardDialog, StartsOnTheLastGraphsRuleAndCanBeCancelled) {
  DialogTest t(randomWalk(400000, 33));
  LastGraph last;
  last.rule = IndicatorRule::rsi;
  WalkForwardForm form(t.context, last);
  EXPECT_TRUE(form.RuleRsi->isChecked());
  EXPECT_EQ(form.RangeLabels[2]->text(), "Bottom Level FROM");
  form.show();
  bool onlyCancel = false;
  QTimer::singleShot(150, [&] {
    onlyCancel = form.running() && form.CancelRun->isEnabled() && !form.RunButton->isEnabled() &&
                 !form.CloseButton->isEnabled() && !form.EditWindows->isEnabled();
    form.close();  // cancels instead of closing
    QTest::mouseClick(form.CancelRun, Qt::LeftButton);
  });
  form.RunClick();
  EXPECT_TRUE(onlyCancel);
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.Status->text().startsWith("Cancelled after ")) << form.Status->text().toStdString();
  EXPECT_TRUE(form.RunButton->isEnabled());
}

}  // namespace
}  // namespace orlenta::app::ui
