// The chart window's menu opening the analysis dialogs and the Box-Jenkins window through their
// real modal loops, over a loaded series.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>

#include "app/ui/arima_window/arima_window.hpp"
#include "tests/app/ui/chart_window/chart_window_fixture.hpp"
#include "tests/app/ui/modal_steps.hpp"

namespace orlenta::app::ui {
namespace {

using ::testing::HasSubstr;

using test::click;
using test::whenModal;

class MenuDialogs : public test::ChartWindowTest {
 protected:
  void SetUp() override {
    ChartWindowTest::SetUp();
    std::vector<double> prices;
    for (int i = 0; i < 120; ++i) prices.push_back(100.0 + 10.0 * std::sin(i / 6.0) + 0.1 * i);
    selectColumn(prices);
    session->start();
  }
};

TEST_F(MenuDialogs, IndicatorAndTransformDialogsDrawOnTheChart) {
  QString name;
  whenModal([&](QWidget& d) {
    name = d.objectName();
    click(d, "BitBtn1");  // GRAPH
  });
  EXPECT_EQ(session->runMenu("Indicators/MovAvg"), 0);
  EXPECT_EQ(name, "TForm1");
  EXPECT_EQ(window().slotSeries(Slot::XMA1).count(), 111u);  // positions 10..120
  EXPECT_EQ(window().slotSeries(Slot::XMA2).count(), 91u);   // positions 30..120
  EXPECT_FALSE(session->busy());

  whenModal([&](QWidget& d) { click(d, "BitBtn1"); });
  EXPECT_EQ(session->runMenu("Indicators/RSI"), 0);
  EXPECT_EQ(window().slotSeries(Slot::XMA1).count(), 0u) << "each dialog empties the indicator slots";
  EXPECT_GT(window().slotSeries(Slot::XRSI).count(), 0u);
  EXPECT_TRUE(window().Chart1->chart().axis(window().indicatorAxis).visible());

  whenModal([&](QWidget& d) {
    name = d.objectName();
    click(d, "CloseButton");
  });
  EXPECT_EQ(session->runMenu("Indicators/Back-test Report"), 0);
  EXPECT_EQ(name, "BacktestReport");

  whenModal([&](QWidget& d) {
    name = d.objectName();
    click(d, "BitBtn1");  // OK: centred smoothing by default
  });
  EXPECT_EQ(session->runMenu("Transform"), 0);
  EXPECT_EQ(name, "TForm5");
  EXPECT_EQ(session->workspace().title, "SMOOTH:7P ");
  EXPECT_TRUE(texts().empty()) << texts().front();
}

TEST_F(MenuDialogs, BoxJenkinsWindowReportsOnTheLoadedSeries) {
  QString report;
  whenModal([&](QWidget& d) {
    auto& arima = static_cast<TARIMAF&>(d);
    arima.Identification1->trigger();
    click(arima, "Button2");  // Calculate
    report = arima.RichEdit1->toPlainText();
    arima.close();
  });
  EXPECT_EQ(session->runMenu("Indicators/ARIMA"), 0);
  EXPECT_THAT(report.toStdString(), HasSubstr("SORVANE Box-Jenkins IDENTIFICATION"));
  EXPECT_THAT(report.toStdString(), HasSubstr("BASED ON EXCEL RANGE : $A$1:$B$9"));
  EXPECT_FALSE(session->busy());
}

}  // namespace
}  // namespace orlenta::app::ui
