// GRAPH and the "Optimize" box of the three indicator dialogs, driven on constructed dialogs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <string>

#include "app/chart_titles.hpp"
#include "app/ui/dialogs/macd_form.hpp"
#include "app/ui/dialogs/moving_average_form.hpp"
#include "app/ui/dialogs/rsi_form.hpp"
#include "tests/app/ui/dialogs/dialog_fixture.hpp"
#include "tests/app/ui/dialogs/fixed_series.hpp"

namespace orlenta::app::ui {
namespace {

using testing::DialogTest;
using testing::randomWalk;

double firstX(const Workspace& w, Slot s) { return w.slots.points(s).empty() ? -1.0 : w.slots.points(s).front().x; }

TEST(IndicatorDialogs, MovingAverageDefaultsDrawFromTheirLengths) {
  DialogTest t(testing::fixedSeries);
  std::optional<LastGraph> last;
  TForm1 form(t.context, &last);
  EXPECT_EQ(form.windowTitle().toStdString(), "Entry KALMO Excel Technical Analysis for Moving Averages");
  EXPECT_TRUE(form.RadioButton1->isChecked());
  EXPECT_FALSE(form.RadioButton2->isEnabled());
  EXPECT_FALSE(form.RadioButton3->isEnabled());
  EXPECT_FALSE(form.BitBtn2->isEnabled());
  EXPECT_TRUE(form.Fini->isHidden());
  EXPECT_EQ(form.Label9->text(), "000000");
  EXPECT_EQ(form.Label4->text(), "First Moving Average steps       FROM");
  EXPECT_EQ(form.Label9->textFormat(), Qt::PlainText);
  EXPECT_EQ(form.windowModality(), Qt::ApplicationModal);

  form.BitBtn1Click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  const double profit = testing::movingAverageDefaultsProfit;
  EXPECT_EQ(t.workspace.title, movingAverageTitle(10, 30, profit));
  EXPECT_EQ(t.workspace.title.rfind("Red  Moving Average : 10  Blue  Moving Average : 30  PAST PROFIT : ", 0), 0u);
  EXPECT_EQ(firstX(t.workspace, Slot::XMA1), 10.0);
  EXPECT_EQ(firstX(t.workspace, Slot::XMA2), 30.0);
  EXPECT_EQ(t.workspace.slots.points(Slot::XMA1).size(), 51u);
  EXPECT_EQ(t.chart.refreshes, 1);
  EXPECT_TRUE(t.chart.lowerBand.empty());
  ASSERT_TRUE(last);
  EXPECT_EQ(last->rule, IndicatorRule::movingAverages);
  EXPECT_EQ(last->report.totalProfit, profit);
  EXPECT_EQ(last->x.size(), last->report.equity.size());
  EXPECT_TRUE(t.messages.messages.empty());
}

TEST(IndicatorDialogs, RsiDefaultsDrawInTheLowerBand) {
  DialogTest t(randomWalk(150, 2));
  std::optional<LastGraph> last;
  TForm2 form(t.context, &last);
  EXPECT_FALSE(form.CheckBox2->isEnabled());
  EXPECT_EQ(form.CheckBox2->toolTip(), "Not implemented yet");
  form.BitBtn1Click();
  EXPECT_EQ(t.workspace.title.rfind("RSI Length : 9  TOP Level : 70  BOTTOM Level : 30  PAST PROFIT : ", 0), 0u);
  EXPECT_EQ(firstX(t.workspace, Slot::XRSI), 9.0);
  const auto& top = t.workspace.slots.points(Slot::XRSILOW);
  const auto& bottom = t.workspace.slots.points(Slot::XRSIHIGH);
  ASSERT_EQ(top.size(), 150u);
  ASSERT_EQ(bottom.size(), 150u);
  EXPECT_EQ(top.front().y, 70.0);  // the slot named LOW carries the top level
  EXPECT_EQ(bottom.back().y, 30.0);
  EXPECT_EQ(t.chart.lowerBand, (std::vector<Slot>{Slot::XRSI, Slot::XRSILOW, Slot::XRSIHIGH}));
  ASSERT_TRUE(last);
  EXPECT_EQ(last->rule, IndicatorRule::rsi);
}

TEST(IndicatorDialogs, MacdDefaultsDrawFromPositionTwo) {
  DialogTest t(randomWalk(120, 3));
  TForm4 form(t.context);
  form.BitBtn1Click();
  EXPECT_EQ(t.workspace.title.rfind("MACD  : 10,26 ENVELOPE : 10  PAST PROFIT : ", 0), 0u);
  EXPECT_EQ(firstX(t.workspace, Slot::XMACD), 2.0);
  EXPECT_EQ(t.workspace.slots.points(Slot::XMACDSIG).size(), 119u);
  EXPECT_EQ(t.chart.lowerBand, (std::vector<Slot>{Slot::XMACD, Slot::XMACDSIG}));
}

TEST(IndicatorDialogs, MacdEqualLengthsAndASinglePointGiveNoProfit) {
  {
    DialogTest t(randomWalk(80, 4));
    TForm4 form(t.context);
    form.Edit1->setText("12");
    form.Edit2->setText("12");
    form.BitBtn1Click();
    EXPECT_EQ(t.workspace.title, "MACD  : 12,12 ENVELOPE : 10  PAST PROFIT :     0.00");
  }
  {
    DialogTest t({100.0});
    TForm4 form(t.context);
    form.BitBtn1Click();
    EXPECT_EQ(t.workspace.title, "MACD  : 10,26 ENVELOPE : 10  PAST PROFIT :     0.00");
    EXPECT_TRUE(t.workspace.slots.points(Slot::XMACD).empty());
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
}

TEST(IndicatorDialogs, RefusedLengthIsShownAndLeavesTheChart) {
  DialogTest t(randomWalk(50, 5));
  TForm2 form(t.context);
  form.Edit1->setText("500");  // longer than the series
  form.BitBtn1Click();
  ASSERT_EQ(t.messages.messages.size(), 1u);
  EXPECT_TRUE(t.workspace.title.empty());
  EXPECT_TRUE(t.workspace.slots.points(Slot::XRSI).empty());
  EXPECT_EQ(t.chart.refreshes, 0);
  EXPECT_EQ(form.result(), QDialog::Accepted);  // GRAPH closes the dialog all the same
}

// A text that is not a number in any box a handler converts: the standard message, nothing drawn
// or searched; GRAPH closes the dialog, GO! leaves it open.
TEST(IndicatorDialogs, ConversionErrorInEachBox) {
  struct Case {
    const char* form;
    const char* box;
    bool graph;
  };
  const Case cases[] = {
      {"TForm1", "Edit1", true},  {"TForm1", "Edit2", true},  {"TForm1", "Edit3", false}, {"TForm1", "Edit4", false},
      {"TForm1", "Edit5", false}, {"TForm1", "Edit6", false}, {"TForm2", "Edit1", true},  {"TForm2", "Edit2", true},
      {"TForm2", "Edit3", true},  {"TForm2", "Edit4", false}, {"TForm2", "Edit5", false}, {"TForm2", "Edit6", false},
      {"TForm2", "Edit7", false}, {"TForm2", "Edit8", false}, {"TForm2", "Edit9", false}, {"TForm4", "Edit1", true},
      {"TForm4", "Edit2", true},  {"TForm4", "Edit7", true},  {"TForm4", "Edit3", false}, {"TForm4", "Edit4", false},
      {"TForm4", "Edit5", false}, {"TForm4", "Edit6", false}, {"TForm4", "Edit8", false}, {"TForm4", "Edit9", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.form) + " " + c.box);
    DialogTest t(randomWalk(100, 6));
    std::unique_ptr<IndicatorForm> form;
    std::function<void()> graph, go;
    const std::string name = c.form;
    if (name == "TForm1") {
      auto* f = new TForm1(t.context);
      graph = [f] { f->BitBtn1Click(); };
      go = [f] { f->BitBtn2Click(); };
      form.reset(f);
    } else if (name == "TForm2") {
      auto* f = new TForm2(t.context);
      graph = [f] { f->BitBtn1Click(); };
      go = [f] { f->BitBtn2Click(); };
      form.reset(f);
    } else {
      auto* f = new TForm4(t.context);
      graph = [f] { f->BitBtn1Click(); };
      go = [f] { f->BitBtn2Click(); };
      form.reset(f);
    }
    auto* box = form->findChild<QLineEdit*>(c.box);
    ASSERT_NE(box, nullptr);
    box->setText("abc");
    form->setResult(-1);
    (c.graph ? graph : go)();
    EXPECT_EQ(t.messages.messages, std::vector<std::string>{"'abc' is not a valid integer value"});
    EXPECT_TRUE(t.workspace.title.empty());
    EXPECT_EQ(t.chart.refreshes, 0);
    EXPECT_EQ(form->Label9->text(), "000000");
    EXPECT_EQ(form->result(), c.graph ? QDialog::Accepted : -1);
  }
}

void moveOver(QWidget& w) {
  QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), w.mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&w, &move);
}

TEST(IndicatorDialogs, GoFollowsOptimizeOnlyOnAMouseMoveOverTheBox) {
  DialogTest t(randomWalk(60, 7));
  TForm4 form(t.context);
  form.CheckBox1->setChecked(true);
  EXPECT_FALSE(form.BitBtn2->isEnabled());  // ticking alone does not enable it
  moveOver(*form.GroupBox2);
  EXPECT_TRUE(form.BitBtn2->isEnabled());
  form.CheckBox1->setChecked(false);
  EXPECT_TRUE(form.BitBtn2->isEnabled());
  moveOver(*form.GroupBox2);
  EXPECT_FALSE(form.BitBtn2->isEnabled());
}

}  // namespace
}  // namespace orlenta::app::ui
