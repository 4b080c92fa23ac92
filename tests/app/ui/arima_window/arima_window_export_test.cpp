#include <gtest/gtest.h>

#include <optional>

#include "arima/identification.hpp"
#include "arima/reports/estimation_report.hpp"
#include "arima/reports/panel_reading.hpp"
#include "host/testing/fake_host.hpp"
#include "tests/app/ui/arima_window/window_fixture.hpp"

namespace orlenta::app::ui {
namespace {

using testing::AirlineWindow;

struct Exported {
  sheet::Workbook& book;
  const sheet::Sheet& active() const { return book.activeSheet(); }
  sheet::Cell at(std::int32_t row, std::int32_t column) const { return active().cell({row, column}); }
  std::string text(std::int32_t row, std::int32_t column) const { return at(row, column).text; }
  double number(std::int32_t row, std::int32_t column) const { return at(row, column).number; }
  std::string format(std::int32_t row, std::int32_t column) const { return at(row, column).numberFormat; }
  // The first row whose column A holds the text, from row 1.
  std::optional<std::int32_t> rowOf(const std::string& label) const {
    for (std::int32_t r = 1; r < 200; ++r) {
      if (text(r, 1) == label) return r;
    }
    return std::nullopt;
  }
};

TEST(ArimaWindowExport, NoPanelShownAddsNoSheet) {
  AirlineWindow f;
  f.window.ResultstoExcel1Click();
  EXPECT_EQ(f.messages.messages, std::vector<std::string>{"NO ANALYSIS HAS BEEN DONE!\nNOTHING TO SEND TO EXCEL"});
  EXPECT_EQ(f.host.workbook().sheetCount(), 1u);
}

TEST(ArimaWindowExport, IdentificationTableReadsBackWithItsNumberFormats) {
  AirlineWindow f;
  TARIMAF& w = f.window;
  w.Identification1Click();
  w.Edit3->setText("(1)(12)");
  w.DIFIFLOG->setChecked(true);  // never "Calculate": the export computes from the panel
  w.ResultstoExcel1Click();
  EXPECT_TRUE(f.messages.messages.empty());
  ASSERT_EQ(f.host.workbook().sheetCount(), 2u);
  const Exported sheet{f.host.workbook()};
  EXPECT_EQ(sheet.text(1, 1), "SORVANE BOX-JENKINS IDENTIFICATION RESULTS.");
  EXPECT_EQ(sheet.text(5, 1), "DIFFERENCING   FACTOR(S) : (1)(12)");
  EXPECT_EQ(sheet.text(16, 4), "Q-STAT");

  const RealVector workSeries = f.workspace.workSeries();
  const arima::SeriesInput series{workSeries, 144, ""};
  const auto expected =
      arima::computeIdentification(arima::readIdentificationPanel(w.identificationValues(), series), series);
  ASSERT_EQ(expected.rows.size(), 24u);
  for (std::int32_t k = 1; k <= 24; ++k) {
    const arima::CorrelogramRow& row = expected.rows[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(sheet.number(16 + k, 1), k);
    EXPECT_EQ(sheet.format(16 + k, 1), "####");
    EXPECT_EQ(sheet.number(16 + k, 2), row.acf);
    EXPECT_EQ(sheet.format(16 + k, 2), "0.000");
    EXPECT_EQ(sheet.number(16 + k, 4), row.qStat);
    EXPECT_EQ(sheet.format(16 + k, 4), "#.000");
    EXPECT_EQ(sheet.number(16 + k, 6), row.pacfStdErr);
  }
  EXPECT_EQ(sheet.at(41, 1).kind, sheet::CellKind::empty);
  EXPECT_TRUE(f.host.workbook().screenUpdating());
}

TEST(ArimaWindowExport, EveryRefusalComesBeforeTheSheet) {
  const struct {
    const char* name;
    ArimaPanel panel;
    void (*enter)(TARIMAF&);
  } cases[] = {
      {"lags at N", ArimaPanel::identification, [](TARIMAF& w) { w.Edit6->setText("144"); }},
      {"no lag", ArimaPanel::identification, [](TARIMAF& w) { w.Edit6->setText("0"); }},
      {"too many factors", ArimaPanel::identification, [](TARIMAF& w) { w.Edit3->setText("(1)(1)(1)(1)"); }},
      {"no parameter", ArimaPanel::estimation, [](TARIMAF& w) { w.cstok->setChecked(false); }},
      {"residual lags", ArimaPanel::estimation, [](TARIMAF& w) { w.Edit1->setText("x"); }},
      {"forecast count", ArimaPanel::forecasting, [](TARIMAF& w) { w.Edit2->setText("abc"); }},
      {"forecast origin", ArimaPanel::forecasting,
       [](TARIMAF& w) {
         w.Edit8->setText("(12)");
         w.Edit11->setText("5");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AirlineWindow f;
    TARIMAF& w = f.window;
    if (c.panel == ArimaPanel::identification) w.Identification1Click();
    if (c.panel == ArimaPanel::estimation) w.Estimation1Click();
    if (c.panel == ArimaPanel::forecasting) {
      w.Forecast1Click();
      w.Edit9->setText("(1)");
    }
    c.enter(w);
    w.ResultstoExcel1Click();
    EXPECT_EQ(f.messages.messages.size(), 1u);
    EXPECT_EQ(f.host.workbook().sheetCount(), 1u);
    EXPECT_TRUE(f.host.workbook().screenUpdating());
  }
}

TEST(ArimaWindowExport, LagsThatAreNotANumberLeaveTheTitleThenTheMessage) {
  AirlineWindow f;
  f.window.Identification1Click();
  f.window.Edit6->setText("x");
  f.window.ResultstoExcel1Click();
  EXPECT_EQ(f.messages.messages, std::vector<std::string>{"'x' is not a valid integer value"});
  ASSERT_EQ(f.host.workbook().sheetCount(), 2u);
  const Exported sheet{f.host.workbook()};
  EXPECT_EQ(sheet.text(1, 1), "SORVANE BOX-JENKINS IDENTIFICATION RESULTS.");
  EXPECT_EQ(sheet.at(3, 1).kind, sheet::CellKind::empty);
  EXPECT_TRUE(f.host.workbook().screenUpdating());
}

TEST(ArimaWindowExport, EstimationTableOfTheAirlineModel) {
  AirlineWindow f;
  TARIMAF& w = f.window;
  w.Estimation1Click();
  testing::enterAirlineModel(w);
  w.ResultstoExcel1Click();
  ASSERT_TRUE(f.messages.messages.empty()) << f.messages.messages.front();
  const Exported sheet{f.host.workbook()};

  const RealVector workSeries = f.workspace.workSeries();
  arima::RecordingReportSink report;
  RecordingMessageSink messages;
  const auto fit = arima::runEstimation(w.estimationValues(), {workSeries, 144, f.workspace.address}, report, messages);
  ASSERT_EQ(fit.fit.parameters.size(), 3u);  // MA, MA, constant

  EXPECT_EQ(sheet.text(1, 1), "SORVANE BOX-JENKINS ESTIMATION RESULTS.");
  EXPECT_EQ(sheet.text(3, 1), "ESTIMATION BASED ON EXCEL RANGE : $B$2:$B$145");
  EXPECT_EQ(sheet.text(6, 1), "Moving Average Factor(s) : (1)(12)");
  EXPECT_EQ(sheet.text(9, 1), "TRANSFORMATION : LOG ");
  EXPECT_EQ(sheet.text(10, 1), "CONDITIONAL LEAST SQUARES.");
  EXPECT_EQ(sheet.text(12, 2), "ESTIMATE");
  EXPECT_EQ(sheet.text(13, 1), "CONSTANT");
  EXPECT_EQ(sheet.number(13, 2), fit.fit.parameters[2].value);
  EXPECT_EQ(sheet.format(13, 2), "0.00000");
  for (std::int32_t j = 0; j < 2; ++j) {
    const auto& p = fit.fit.parameters[static_cast<std::size_t>(j)];
    const std::int32_t r = 14 + j;
    EXPECT_EQ(sheet.text(r, 1), j == 0 ? "MA(1)" : "MA(2)");
    EXPECT_EQ(sheet.number(r, 2), p.value);
    EXPECT_EQ(sheet.number(r, 3), p.stdErr);
    EXPECT_EQ(sheet.format(r, 3), "0.0000");
    EXPECT_EQ(sheet.number(r, 4), p.tStat);
    EXPECT_EQ(sheet.number(r, 5), p.lag);
    EXPECT_EQ(sheet.format(r, 5), "####");
  }
  const auto rss = sheet.rowOf("RESIDUALS SUM OF SQUARES (INC. BCKFCST)");
  ASSERT_TRUE(rss);
  EXPECT_EQ(sheet.number(*rss, 2), fit.fit.rss);
  const auto count = sheet.rowOf("NUMBER OF OBSERVATIONS");
  ASSERT_TRUE(count);
  EXPECT_EQ(sheet.number(*count, 2), 131);
  EXPECT_EQ(sheet.text(*count + 1, 1), "RELATIVE CHANGE IN SQRT(OBJECTIVE FUNCTION) LESS THAN 1.0000E-006");

  const auto correlogram = sheet.rowOf("RESIDUALS AUTOCORRELATIONS AND PARTIAL AUTOCORRELATIONS");
  ASSERT_TRUE(correlogram);
  EXPECT_EQ(sheet.text(*correlogram + 2, 1), "LAG");
  for (std::int32_t k = 1; k <= 24; ++k) {
    const auto& row = fit.residualCorrelogram[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(sheet.number(*correlogram + 2 + k, 1), k);
    EXPECT_EQ(sheet.number(*correlogram + 2 + k, 2), row.acf);
    EXPECT_EQ(sheet.format(*correlogram + 2 + k, 4), "#.000");
  }
  EXPECT_EQ(sheet.at(*correlogram + 27, 1).kind, sheet::CellKind::empty);
}

TEST(ArimaWindowExport, ForecastTableWithTheDatesOfTheLoadedSheet) {
  for (const bool dated : {true, false}) {
    SCOPED_TRACE(dated ? "dated" : "positions");
    AirlineWindow f(dated);
    TARIMAF& w = f.window;
    testing::enterAirlineModel(w);
    w.Forecast1Click();
    w.CheckBox1->setChecked(true);
    w.Edit11->setText("138");
    w.ResultstoExcel1Click();
    ASSERT_TRUE(f.messages.messages.empty()) << f.messages.messages.front();
    const Exported sheet{f.host.workbook()};
    EXPECT_EQ(sheet.text(1, 1), "SORVANE BOX-JENKINS FORECASTING RESULTS.");
    EXPECT_EQ(sheet.text(6, 1), "Moving Average Factor(s) : (1)(12)");
    const auto range = sheet.rowOf("FORECASTS RANGE");
    ASSERT_TRUE(range);
    EXPECT_EQ(sheet.number(*range, 2), 139);
    EXPECT_EQ(sheet.number(*range, 4), 150);
    const std::int32_t first = *range + 3;
    EXPECT_EQ(sheet.text(first - 1, 1), dated ? "DATE" : "CASE");
    EXPECT_EQ(sheet.text(first - 1, 6), "STDERR");
    for (std::int32_t h = 1; h <= 12; ++h) {
      const std::int32_t r = first + h - 1;
      if (dated) {
        // 1960-07-01 is day 22098; one row a month.
        const double expected[] = {22098, 22129, 22160, 22190, 22221, 22251, 22282, 22313, 22341, 22372, 22402, 22433};
        EXPECT_EQ(sheet.number(r, 1), expected[h - 1]) << "h = " << h;
        EXPECT_EQ(sheet.format(r, 1), "yyyy-mm-dd");
      } else {
        EXPECT_EQ(sheet.number(r, 1), 138 + h);
        EXPECT_EQ(sheet.format(r, 1), "####");
      }
      EXPECT_LT(sheet.number(r, 2), sheet.number(r, 3));
      EXPECT_LT(sheet.number(r, 3), sheet.number(r, 4));
      EXPECT_EQ(sheet.format(r, 3), "0.0000");
      if (h <= 6) {
        EXPECT_EQ(sheet.number(r, 5), f.workspace.workSeries()[138 + h]);
      } else {
        EXPECT_EQ(sheet.at(r, 5).kind, sheet::CellKind::empty);
      }
      EXPECT_GT(sheet.number(r, 6), 1.0);  // exp of the log-scale standard error
    }
    EXPECT_EQ(sheet.at(first + 12, 1).kind, sheet::CellKind::empty);
  }
}

// A host call that fails in the middle of the table: the error is shown, the cells written so far
// stay, and screen updating is on again.
TEST(ArimaWindowExport, AFailingHostCallLeavesScreenUpdatingOn) {
  host::testing::FakeHost fake;
  fake.answers().selectionRows = 144;
  fake.answers().selectionColumns = 1;
  fake.answers().cellValue = [](std::int32_t row, std::int32_t) { return host::Variant(100.0 + (row * 37 % 23)); };
  const host::HostApplication application(fake.application(), false);
  RecordingMessageSink messages;
  Workspace workspace = loadWorkspace(application, messages);
  testing::NoChart chart;
  const text::LocaleSettings locale;
  DialogContext context{workspace, chart, messages, locale, &application};
  TARIMAF w(context);
  w.Identification1Click();
  fake.clearCalls();
  fake.answers().failingMember = "numberformat";
  w.ResultstoExcel1Click();
  ASSERT_EQ(messages.messages.size(), 1u);
  std::vector<std::string> screenUpdating;
  for (const auto& call : fake.calls()) {
    if (call.member == "ScreenUpdating") screenUpdating.push_back(host::describe(call.args.back()));
  }
  EXPECT_EQ(screenUpdating, (std::vector<std::string>{"false", "true"}));
}

}  // namespace
}  // namespace orlenta::app::ui
