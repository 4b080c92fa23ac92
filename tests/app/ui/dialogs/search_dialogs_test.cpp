// "GO!" of the three indicator dialogs: the results of app/'s searches in the boxes and Label9, the
// ranges that test nothing, and a search stopped by Cancel or Escape while only Cancel is live.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/chart_titles.hpp"
#include "app/indicator_searches.hpp"
#include "app/indicators.hpp"
#include "app/ui/dialogs/macd_form.hpp"
#include "app/ui/dialogs/moving_average_form.hpp"
#include "app/ui/dialogs/rsi_form.hpp"
#include "indicators/averages.hpp"
#include "indicators/trading_rules.hpp"
#include "tests/app/ui/dialogs/dialog_fixture.hpp"
#include "tests/app/ui/dialogs/fixed_series.hpp"

namespace orlenta::app::ui {
namespace {

using testing::DialogTest;
using testing::randomWalk;

std::int32_t integer(const QLineEdit* e) { return e->text().toInt(); }

TEST(SearchDialogs, MovingAverageSearchWritesTheBestPair) {
  DialogTest t(testing::fixedSeries);
  TForm1 form(t.context);
  form.BitBtn2Click();
  EXPECT_EQ(integer(form.Edit1), testing::movingAverageBest[0]);
  EXPECT_EQ(integer(form.Edit2), testing::movingAverageBest[1]);
  EXPECT_EQ(form.Label9->text().toStdString(), searchProfitLabel(testing::movingAverageBestProfit, t.locale));
  EXPECT_FALSE(form.Fini->isHidden());
  EXPECT_EQ(form.Fini->text(), "Done...");
  EXPECT_EQ(form.SearchProgress->format(), "546 of 546 tests");
  EXPECT_TRUE(form.CancelSearch->isHidden());
  EXPECT_TRUE(form.BitBtn1->isEnabled());
  // GRAPH right after GO! draws the best pair.
  form.BitBtn1Click();
  EXPECT_EQ(t.workspace.title, movingAverageTitle(testing::movingAverageBest[0], testing::movingAverageBest[1],
                                                  testing::movingAverageBestProfit));
}

TEST(SearchDialogs, RsiAndMacdSearchesWriteTheBestCombination) {
  DialogTest t(testing::fixedSeries);
  {
    TForm2 form(t.context);
    form.BitBtn2Click();
    EXPECT_EQ(integer(form.Edit1), testing::rsiBest[0]);
    EXPECT_EQ(integer(form.Edit2), testing::rsiBest[1]);
    EXPECT_EQ(integer(form.Edit3), testing::rsiBest[2]);
    EXPECT_EQ(form.Label9->text().toStdString(), searchProfitLabel(testing::rsiBestProfit, t.locale));
    EXPECT_FALSE(form.Label12->isHidden());
  }
  {
    TForm4 form(t.context);
    form.BitBtn2Click();
    EXPECT_EQ(integer(form.Edit1), testing::macdBest[0]);
    EXPECT_EQ(integer(form.Edit2), testing::macdBest[1]);
    EXPECT_EQ(integer(form.Edit7), testing::macdBest[2]);
    // Three decimals.
    EXPECT_EQ(form.Label9->text().toStdString(), macdSearchProfitLabel(testing::macdBestProfit, t.locale));
    EXPECT_EQ(form.Fini->text(), "Running 4704 tests Now Testing ");
    EXPECT_EQ(form.ICOUNT->text(), "4704");
    EXPECT_FALSE(form.Fini->isHidden());
  }
  EXPECT_TRUE(t.messages.messages.empty());
}

TEST(SearchDialogs, EmptyRangesTestNothing) {
  DialogTest t(randomWalk(120, 13));
  {
    TForm1 form(t.context);
    form.Edit4->setText("4");  // 5..4
    form.BitBtn2Click();
    EXPECT_EQ(form.Edit1->text(), "10");
    EXPECT_EQ(form.Edit2->text(), "30");
    EXPECT_EQ(form.Label9->text(), "000000");
    EXPECT_FALSE(form.Fini->isHidden());
  }
  {
    TForm2 form(t.context);
    form.Edit9->setText("9");  // bottom 10..9
    form.BitBtn2Click();
    EXPECT_EQ(form.Edit1->text(), "9");
    EXPECT_EQ(form.Label9->text(), "000000");
    EXPECT_FALSE(form.Label12->isHidden());
  }
  {
    // A first run counts; an inverted range afterwards announces 0 and leaves ICOUNT as it was.
    TForm4 form(t.context);
    for (auto [box, v] : {std::pair{form.Edit4, "5"}, {form.Edit6, "10"}, {form.Edit9, "8"}}) box->setText(v);
    form.BitBtn2Click();
    EXPECT_EQ(form.Fini->text(), "Running 2 tests Now Testing ");  // 5..5, 10..10, 7..8
    EXPECT_EQ(form.ICOUNT->text(), "2");
    const QString best = form.Label9->text();
    form.Edit4->setText("4");
    form.BitBtn2Click();
    EXPECT_EQ(form.Fini->text(), "Running 0 tests Now Testing ");
    EXPECT_EQ(form.ICOUNT->text(), "2");
    EXPECT_EQ(form.Label9->text(), best);
  }
}

TEST(SearchDialogs, ProfitsAtOrBelowTheStartAreNeverReported) {
  // One pair, its prices scaled so that it loses 2,000,000.
  std::vector<double> series;
  for (int i = 1; i <= 200; ++i) series.push_back(100.0 + 10.0 * std::sin(i / 5.0));
  DialogTest probe(series);
  RealVector a(200), b(200);
  const RealVector s = probe.workspace.workSeries();
  simpleMovingAverage(s, 200, 3, a);
  simpleMovingAverage(s, 200, 8, b);
  const double profit = crossoverProfit(probe.workspace.values, 8, 200, a, b);
  ASSERT_NE(profit, 0.0);
  DialogTest t(series);
  for (std::int32_t i = 1; i <= 200; ++i) t.workspace.values[i] *= -2e6 / profit;
  TForm1 form(t.context);
  for (auto [box, v] : {std::pair{form.Edit3, "3"}, {form.Edit4, "3"}, {form.Edit5, "8"}, {form.Edit6, "8"}})
    box->setText(v);
  form.BitBtn2Click();
  EXPECT_EQ(form.Edit1->text(), "10");
  EXPECT_EQ(form.Edit2->text(), "30");
  EXPECT_EQ(form.Label9->text(), "000000");
  EXPECT_FALSE(form.Fini->isHidden());
}

TEST(SearchDialogs, RangeRefusalIsShownAndTheDialogStaysUsable) {
  DialogTest t(randomWalk(40, 14));
  TForm2 form(t.context);
  form.Edit5->setText("60");  // RSI lengths beyond the series
  form.setResult(-1);
  form.BitBtn2Click();
  EXPECT_EQ(t.messages.messages.size(), 1u);
  EXPECT_EQ(form.Label9->text(), "000000");
  EXPECT_TRUE(form.Label12->isHidden());
  EXPECT_EQ(form.result(), -1);
  EXPECT_TRUE(form.Edit1->isEnabled());
  EXPECT_TRUE(form.BitBtn1->isEnabled());
}

// Cancels the running search from inside its wait, after checking that only Cancel is live.
struct CancelProbe {
  IndicatorForm* form;
  std::function<void()> stop;
  bool checked = false;
  bool inputsDisabled = false;
  bool cancelLive = false;
  bool refusedClose = false;
  void arm() {
    QTimer::singleShot(150, [this] {
      checked = form->searching();
      cancelLive = form->CancelSearch->isEnabled() && form->CancelSearch->isVisible();
      inputsDisabled = !form->BitBtn1->isEnabled() && !form->BitBtn2->isEnabled() && !form->CheckBox1->isEnabled();
      for (QLineEdit* e : form->findChildren<QLineEdit*>()) inputsDisabled = inputsDisabled && !e->isEnabled();
      // GRAPH and closing cannot act while the search runs.
      QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
      form->accept();
      refusedClose = form->isVisible();
      stop();
    });
  }
};

TEST(SearchDialogs, CancelKeepsTheBestSoFarAndTheDialogIsUsableAgain) {
  DialogTest t(randomWalk(400000, 15));
  TForm2 form(t.context);
  form.show();
  CancelProbe probe{&form, [&] { QTest::mouseClick(form.CancelSearch, Qt::LeftButton); }};
  probe.arm();
  form.CheckBox1->setChecked(true);
  form.BitBtn2->setEnabled(true);
  form.Edit5->setText("60");  // 54 * 31 * 31 tests: long enough to be cancelled
  form.BitBtn2Click();
  ASSERT_TRUE(probe.checked);
  EXPECT_TRUE(probe.cancelLive);
  EXPECT_TRUE(probe.inputsDisabled);
  EXPECT_TRUE(probe.refusedClose);
  EXPECT_FALSE(form.searching());
  EXPECT_TRUE(t.workspace.title.empty());  // the click on GRAPH did nothing
  EXPECT_TRUE(form.SearchProgress->format().endsWith(", cancelled")) << form.SearchProgress->format().toStdString();
  // The boxes hold a combination whose profit is the label.
  if (form.Label9->text() != "000000") {
    RealVector rsi(t.workspace.nobs);
    relativeStrengthIndex(t.workspace.workSeries(), t.workspace.nobs, integer(form.Edit1), rsi);
    const double p = bandProfit(t.workspace.values, rsi, integer(form.Edit1), t.workspace.nobs, integer(form.Edit2),
                                integer(form.Edit3));
    EXPECT_EQ(form.Label9->text().toStdString(), searchProfitLabel(p));
  }
  // Every input has its state back, the disabled check box stays disabled; GRAPH works.
  EXPECT_TRUE(form.Edit1->isEnabled());
  EXPECT_TRUE(form.BitBtn2->isEnabled());
  EXPECT_TRUE(form.CheckBox1->isEnabled());
  EXPECT_FALSE(form.CheckBox2->isEnabled());
  EXPECT_TRUE(form.CancelSearch->isHidden());
  form.BitBtn1Click();
  EXPECT_EQ(t.workspace.title.rfind("RSI Length : " + form.Edit1->text().toStdString(), 0), 0u);
}

TEST(SearchDialogs, EscapeCancelsTheSearchInsteadOfClosing) {
  DialogTest t(randomWalk(300000, 16));
  TForm4 form(t.context);
  form.show();
  CancelProbe probe{&form, [&] { QTest::keyClick(&form, Qt::Key_Escape); }};
  probe.arm();
  form.Edit9->setText("200");  // 16 * 21 * 194 tests
  form.BitBtn2Click();
  ASSERT_TRUE(probe.checked);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.Fini->text(), "Running 65184 tests Now Testing ");
  EXPECT_LT(form.ICOUNT->text().toLongLong(), 65184);
  // Escape closes the dialog once no search runs.
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace orlenta::app::ui
