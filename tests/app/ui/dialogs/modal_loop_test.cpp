// Each dialog through its real modal loop, as the chart window's menu opens it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/ui/dialogs/dialogs.hpp"
#include "app/ui/dialogs/walk_forward_form.hpp"
#include "tests/app/ui/dialogs/dialog_fixture.hpp"
#include "tests/app/ui/modal_steps.hpp"

namespace orlenta::app::ui {
namespace {

using testing::DialogTest;
using testing::randomWalk;

using test::click;
using test::whenModal;

TEST(ModalLoop, EveryDialogRunsAndClosesThroughItsButton) {
  DialogTest t(randomWalk(500, 41));
  std::optional<LastGraph> last;
  QString name;
  int height = 0;
  Qt::WindowModality modality = Qt::NonModal;
  const auto graph = [&](QWidget& d) {
    name = d.objectName();
    height = d.height();
    modality = d.windowModality();
    click(d, "BitBtn1");
  };

  whenModal(graph);
  EXPECT_EQ(runMovingAverageDialog(t.context, last), QDialog::Accepted);
  EXPECT_EQ(name, "TForm1");
  EXPECT_GE(height, movingAverageDialogHeight);
  EXPECT_EQ(modality, Qt::ApplicationModal);
  EXPECT_EQ(t.workspace.title.rfind("Red  Moving Average : 10", 0), 0u);

  whenModal(graph);
  EXPECT_EQ(runRsiDialog(t.context, last), QDialog::Accepted);
  EXPECT_EQ(name, "TForm2");
  EXPECT_EQ(last->rule, IndicatorRule::rsi);

  whenModal(graph);
  EXPECT_EQ(runMacdDialog(t.context, last), QDialog::Accepted);
  EXPECT_EQ(name, "TForm4");
  EXPECT_EQ(t.workspace.title.rfind("MACD  : 10,26", 0), 0u);

  whenModal(graph);
  EXPECT_EQ(runTransformDialog(t.context), QDialog::Accepted);
  EXPECT_EQ(name, "TForm5");
  EXPECT_EQ(t.workspace.title, "SMOOTH:7P ");

  whenModal([&](QWidget& d) {
    name = d.objectName();
    click(d, "CloseButton");
  });
  EXPECT_EQ(runBacktestReport(t.context, last), QDialog::Accepted);
  EXPECT_EQ(name, "BacktestReport");

  bool ran = false;
  whenModal([&](QWidget& d) {
    click(d, "RunButton");
    ran = static_cast<WalkForwardForm&>(d).resultText().startsWith("WALK-FORWARD : 5 windows");
    click(d, "CloseButton");
  });
  EXPECT_EQ(runWalkForwardDialog(t.context, last), QDialog::Accepted);
  EXPECT_TRUE(ran);
  EXPECT_EQ(t.chart.refreshes, 4);
  EXPECT_TRUE(t.messages.messages.empty());
}

TEST(ModalLoop, ClosingWithoutGraphLeavesTheChart) {
  DialogTest t(randomWalk(100, 42));
  std::optional<LastGraph> last;
  whenModal([](QWidget& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  EXPECT_EQ(runRsiDialog(t.context, last), QDialog::Rejected);
  EXPECT_FALSE(last);
  EXPECT_TRUE(t.workspace.title.empty());
  EXPECT_EQ(t.chart.refreshes, 0);
}

}  // namespace
}  // namespace orlenta::app::ui
