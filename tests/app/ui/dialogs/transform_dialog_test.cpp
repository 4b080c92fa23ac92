// TForm5: the selected transformation into OBSY, the refusals that leave the chart, and
// transformations compounding under an indicator priced on the values as read.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <cmath>

#include "app/chart_titles.hpp"
#include "app/ui/dialogs/moving_average_form.hpp"
#include "app/ui/dialogs/transform_form.hpp"
#include "tests/app/ui/dialogs/dialog_fixture.hpp"
#include "tests/app/ui/dialogs/fixed_series.hpp"

namespace orlenta::app::ui {
namespace {

using testing::DialogTest;
using testing::randomWalk;

std::vector<double> obsy(const Workspace& w) {
  std::vector<double> ys;
  for (const auto& p : w.slots.points(Slot::OBSY)) ys.push_back(p.y);
  return ys;
}

TEST(TransformDialog, OpensWithItsDefaults) {
  DialogTest t({1, 2, 3});
  TForm5 form(t.context);
  EXPECT_EQ(form.windowTitle(), "Data transformations KALMO Technical Analysis for Excel");
  EXPECT_TRUE(form.RadioButton1->isChecked());
  EXPECT_EQ(form.Edit1->text(), "7");
  EXPECT_EQ(form.Edit2->text(), "2");
  EXPECT_EQ(form.Edit3->text(), "1");
  EXPECT_EQ(form.Edit4->text(), "3.5");
  EXPECT_EQ(form.RadioButton5->text(), "Zig-Zag                   %");
}

TEST(TransformDialog, EachSelectionWritesItsTitle) {
  struct Case {
    int button;
    const char* title;
  };
  for (const Case c : {Case{1, "SMOOTH:7P "}, Case{2, "DETREND :2P "}, Case{3, "DIFF ORDER:1"},
                       Case{4, "LOG TRANSFORMATION"}, Case{5, "ZZG:3.5% "}}) {
    SCOPED_TRACE(c.title);
    DialogTest t(randomWalk(60, 21));
    t.workspace.slots.add(Slot::XMA1, 1, 1);
    t.workspace.slots.add(Slot::XRSI, 1, 1);
    TForm5 form(t.context);
    form.findChild<QRadioButton*>("RadioButton" + QString::number(c.button))->setChecked(true);
    form.BitBtn1Click();
    EXPECT_EQ(t.workspace.title, c.title);
    EXPECT_EQ(t.workspace.slots.points(Slot::OBSY).size(), 60u);
    EXPECT_TRUE(t.workspace.slots.points(Slot::XMA1).empty());
    EXPECT_EQ(t.workspace.slots.points(Slot::XRSI).size(), 1u);  // other slots stay
    EXPECT_EQ(t.chart.refreshes, 1);
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
}

// The log of a value <= 0 and a refused detrending degree show their message and leave OBSY and
// the title.
TEST(TransformDialog, FailedTransformationsLeaveTheChart) {
  struct Case {
    int button;
    const char* degree;
    std::vector<double> series;
    const char* message;
  };
  const Case cases[] = {
      {4, "2", {3, 2, 0, 5}, "Cannot Log transform\nSome Values are <= 0"},
      {2, "3", {1, 2, 3}, "Detrending degree must be between 0 and 2 (got 3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    DialogTest t(c.series);
    t.workspace.title = "before";
    TForm5 form(t.context);
    form.findChild<QRadioButton*>("RadioButton" + QString::number(c.button))->setChecked(true);
    form.Edit2->setText(c.degree);
    form.BitBtn1Click();
    ASSERT_FALSE(t.messages.messages.empty());
    EXPECT_EQ(t.messages.messages.front(), c.message);
    EXPECT_EQ(t.workspace.title, "before");
    EXPECT_EQ(obsy(t.workspace), c.series);
    EXPECT_EQ(t.chart.refreshes, 0);
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
}

TEST(TransformDialog, ConversionErrorInEachBoxWhateverTheSelection) {
  for (const char* box : {"Edit1", "Edit2", "Edit3", "Edit4"}) {
    SCOPED_TRACE(box);
    DialogTest t({1, 2, 3, 4});
    TForm5 form(t.context);
    form.RadioButton3->setChecked(true);
    form.findChild<QLineEdit*>(box)->setText("x1");
    form.BitBtn1Click();
    const std::string expected =
        std::string(box) == "Edit4" ? "'x1' is not a valid floating point value" : "'x1' is not a valid integer value";
    EXPECT_EQ(t.messages.messages, std::vector<std::string>{expected});
    EXPECT_TRUE(t.workspace.title.empty());
    EXPECT_EQ(obsy(t.workspace), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
}

TEST(TransformDialog, TransformationsCompoundAndIndicatorsPriceOnTheValues) {
  const std::vector<double>& values = testing::fixedSeries;
  DialogTest t(values);
  {
    TForm5 form(t.context);  // log, then difference at lag 1
    form.RadioButton4->setChecked(true);
    form.BitBtn1Click();
  }
  {
    TForm5 form(t.context);
    form.RadioButton3->setChecked(true);
    form.BitBtn1Click();
  }
  EXPECT_EQ(t.workspace.title, "DIFF ORDER:1");
  const auto ys = obsy(t.workspace);
  EXPECT_EQ(ys[0], 0.0);
  EXPECT_DOUBLE_EQ(ys[10], std::log(values[10]) - std::log(values[9]));

  TForm1 form(t.context);
  form.BitBtn1Click();
  EXPECT_EQ(t.workspace.title, movingAverageTitle(10, 30, testing::logDifferenceMovingAverageProfit));
  EXPECT_EQ(t.workspace.values[5], values[4]);  // the values as read are never changed
}

}  // namespace
}  // namespace orlenta::app::ui
