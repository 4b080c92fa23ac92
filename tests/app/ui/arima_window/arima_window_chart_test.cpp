// The chart pane of the Box-Jenkins window: the picture of each command against the command's own
// numbers, the "Show Chart" item, printing and saving through replaced dialogs, and the panels'
// controls staying where they are.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <cmath>

#include "app/pictures/correlogram_picture.hpp"
#include "app/pictures/forecast_picture.hpp"
#include "arima/date_steps.hpp"
#include "arima/reports/estimation_report.hpp"
#include "arima/reports/forecast_report.hpp"
#include "arima/reports/identification_report.hpp"
#include "tests/app/ui/arima_window/window_fixture.hpp"

namespace orlenta::app::ui {
namespace {

using testing::AirlineWindow;

const chart::Series& seriesNamed(const TARIMAF& w, const char* name) {
  chart::ChartWidget* widget = w.chartPane->chartWidget();
  if (widget == nullptr) throw std::runtime_error("the pane holds no picture");
  const chart::Series* s = widget->chart().findSeries(name);
  if (s == nullptr) throw std::runtime_error(std::string("no series ") + name);
  return *s;
}

bool paneShown(const TARIMAF& w) { return !w.chartPane->isHidden() && w.chartPane->hasPicture(); }

// Bars and bands of both halves against the rows, red where the row is red.
void expectCorrelogram(const TARIMAF& w, const std::vector<arima::CorrelogramRow>& rows) {
  const chart::Series& acf = seriesNamed(w, pictures::acfBarsName);
  const chart::Series& pacf = seriesNamed(w, pictures::pacfBarsName);
  const chart::Series& acfBand = seriesNamed(w, pictures::acfBandName);
  const chart::Series& pacfBand = seriesNamed(w, pictures::pacfBandName);
  ASSERT_EQ(acf.count(), rows.size());
  ASSERT_EQ(pacf.count(), rows.size());
  ASSERT_EQ(acfBand.count(), rows.size());
  ASSERT_EQ(pacfBand.count(), rows.size());
  std::size_t reds = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const arima::CorrelogramRow& r = rows[i];
    SCOPED_TRACE("lag " + std::to_string(r.lag));
    EXPECT_EQ(acf.x(i), r.lag);
    EXPECT_EQ(acf.y(i), r.acf);
    EXPECT_EQ(pacf.y(i), r.pacf);
    EXPECT_EQ(acfBand.y(i), -2.0 * r.acfStdErr);
    EXPECT_EQ(acfBand.y2(i), 2.0 * r.acfStdErr);
    EXPECT_EQ(pacfBand.y(i), -2.0 * r.pacfStdErr);
    EXPECT_EQ(pacfBand.y2(i), 2.0 * r.pacfStdErr);
    const chart::Color expected = r.colour == arima::ReportColour::red ? chart::colors::red : chart::colors::black;
    EXPECT_EQ(acf.pointColor(i), expected);
    EXPECT_EQ(pacf.pointColor(i), expected);
    reds += r.colour == arima::ReportColour::red ? 1 : 0;
  }
  EXPECT_GT(reds, 0u);
  EXPECT_LT(reds, rows.size());
}

TEST(ArimaWindowChart, CorrelogramsOfIdentificationAndEstimation) {
  AirlineWindow f;
  TARIMAF& w = f.window;
  EXPECT_FALSE(paneShown(w));
  EXPECT_FALSE(w.ShowChart1->isEnabled());
  EXPECT_FALSE(w.ShowChart1->isChecked());

  const RealVector workSeries = f.workspace.workSeries();
  const arima::SeriesInput series{workSeries, f.workspace.nobs, f.workspace.address};
  arima::RecordingReportSink unusedReport;
  RecordingMessageSink unusedMessages;

  w.Edit3->setText("(1)(12)");
  w.DIFIFLOG->setChecked(true);
  w.Edit6->setText("30");
  w.Button2Click();
  ASSERT_TRUE(paneShown(w));
  EXPECT_TRUE(w.ShowChart1->isEnabled());
  EXPECT_TRUE(w.ShowChart1->isChecked());
  const arima::IdentificationResult identification =
      arima::runIdentification(w.identificationValues(), series, unusedReport, unusedMessages);
  ASSERT_EQ(identification.rows.size(), 30u);
  expectCorrelogram(w, identification.rows);
  const chart::Chart& picture = w.chartPane->chartWidget()->chart();
  ASSERT_FALSE(picture.title().lines.empty());
  EXPECT_EQ(picture.title().lines[0], "Correlogram of " + f.workspace.address + "  DIF (1)(12)  LOG");

  testing::enterAirlineModel(w);
  w.Button1Click();
  ASSERT_TRUE(paneShown(w));
  const arima::EstimationResult estimation =
      arima::runEstimation(w.estimationValues(), series, unusedReport, unusedMessages);
  ASSERT_EQ(estimation.residualCorrelogram.size(), 24u);
  expectCorrelogram(w, estimation.residualCorrelogram);
  EXPECT_TRUE(f.messages.messages.empty());

  // A refused command clears the report and takes the picture away with it.
  w.cstok->setChecked(false);
  w.MAED->clear();
  w.DIFED->clear();
  w.Button1Click();
  EXPECT_FALSE(paneShown(w));
  EXPECT_FALSE(w.chartPane->hasPicture());
  EXPECT_FALSE(w.ShowChart1->isEnabled());
  EXPECT_FALSE(w.ShowChart1->isChecked());
}

// The fan against the forecast rows: from origin 132 the last twelve have actual values, the
// other twelve lie past the end of the series.
TEST(ArimaWindowChart, ForecastFanOnPositionsAndOnDates) {
  for (const bool withDates : {false, true}) {
    SCOPED_TRACE(withDates ? "dated" : "undated");
    AirlineWindow f(withDates);
    TARIMAF& w = f.window;
    ASSERT_EQ(f.workspace.columnCount, withDates ? 2 : 1);
    testing::enterAirlineModel(w);
    w.Forecast1Click();
    w.CheckBox1->setChecked(true);
    w.Edit11->setText("132");
    w.Edit2->setText("24");
    w.Button3Click();
    ASSERT_TRUE(f.messages.messages.empty());
    ASSERT_TRUE(paneShown(w));

    const RealVector workSeries = f.workspace.workSeries();
    const arima::SeriesInput series{workSeries, f.workspace.nobs, f.workspace.address};
    arima::RecordingReportSink unusedReport;
    RecordingMessageSink unusedMessages;
    const arima::ForecastResult result =
        arima::runForecast(w.forecastValues(), w.estimationValues().model, series, unusedReport, unusedMessages);
    ASSERT_EQ(result.rows.size(), 24u);

    std::vector<double> xs(160);  // x of positions 1 ..
    for (std::size_t t = 1; t < xs.size(); ++t) xs[t] = static_cast<double>(t);
    if (withDates) {
      const std::span<const double> dates = f.workspace.dates.span();
      const auto step = arima::regularDateStep(dates);
      ASSERT_TRUE(step);
      for (std::size_t t = 1; t <= 144; ++t) xs[t] = dates[t - 1];
      for (std::int64_t k = 1; k <= 15; ++k)
        xs[144 + static_cast<std::size_t>(k)] = arima::stepDate(dates[143], *step, k);
      EXPECT_GT(xs[145], xs[144]);
    }

    const chart::Series& forecast = seriesNamed(w, pictures::forecastName);
    const chart::Series& band = seriesNamed(w, pictures::boundsName);
    const chart::Series& actual = seriesNamed(w, pictures::actualName);
    const chart::Series& observed = seriesNamed(w, pictures::observedName);
    EXPECT_EQ(forecast.xIsDateTime(), withDates);
    // Each line opens at the origin's observation.
    ASSERT_EQ(forecast.count(), 25u);
    ASSERT_EQ(band.count(), 25u);
    ASSERT_EQ(actual.count(), 13u);
    EXPECT_EQ(forecast.x(0), xs[132]);
    EXPECT_EQ(forecast.y(0), workSeries[132]);
    for (std::size_t h = 1; h <= 24; ++h) {
      const arima::ForecastRow& row = result.rows[h - 1];
      SCOPED_TRACE("h " + std::to_string(h));
      ASSERT_EQ(row.caseNumber, static_cast<std::int64_t>(132 + h));
      EXPECT_EQ(forecast.x(h), xs[132 + h]);
      EXPECT_EQ(forecast.y(h), row.forecast);
      EXPECT_EQ(band.x(h), xs[132 + h]);
      EXPECT_EQ(band.y(h), row.lower);
      EXPECT_EQ(band.y2(h), row.upper);
      EXPECT_LT(row.lower, row.forecast);
      EXPECT_GT(row.upper, row.forecast);
      if (h <= 12) {
        ASSERT_TRUE(row.actual.has_value());
        EXPECT_EQ(actual.y(h), *row.actual);
        EXPECT_EQ(actual.x(h), xs[132 + h]);
      } else {
        EXPECT_FALSE(row.actual.has_value());
      }
    }
    // The observations shown end at the origin: three seasons, or twice the horizon.
    ASSERT_EQ(observed.count(), static_cast<std::size_t>(pictures::historyLength(132, 24, 12)));
    EXPECT_EQ(observed.x(observed.count() - 1), xs[132]);
    EXPECT_EQ(observed.x(0), xs[132 - observed.count() + 1]);
    EXPECT_EQ(observed.y(0), workSeries[static_cast<std::int64_t>(132 - observed.count() + 1)]);
    EXPECT_EQ(w.chartPane->chartWidget()->chart().title().lines.at(0),
              "Forecasts of " + f.workspace.address + " from case 132  DIF (1)(12)  MA (1)(12)  LOG");
  }
}

TEST(ArimaWindowChart, ShowChartHidesAndShowsThePane) {
  AirlineWindow f;
  TARIMAF& w = f.window;
  w.Edit3->setText("(1)");
  w.Button2Click();
  ASSERT_TRUE(paneShown(w));
  w.ShowChart1->trigger();
  EXPECT_FALSE(w.ShowChart1->isChecked());
  EXPECT_TRUE(w.chartPane->isHidden());
  EXPECT_TRUE(w.chartPane->hasPicture());  // kept for showing again
  w.ShowChart1->trigger();
  EXPECT_TRUE(w.ShowChart1->isChecked());
  EXPECT_TRUE(paneShown(w));

  // Hidden, then the next command shows its picture again.
  w.ShowChart1->trigger();
  w.Button2Click();
  EXPECT_TRUE(paneShown(w));
  EXPECT_TRUE(w.ShowChart1->isChecked());
}

class ChartPaneFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    f.window.Edit3->setText("(1)(12)");
    f.window.Button2Click();
    ASSERT_TRUE(f.window.chartPane->hasPicture());
    ChartPaneDialogs dialogs;
    dialogs.chooseSaveFile = [this](QWidget*, const QString& caption, const QString& filter) {
      captions << caption + " | " + filter;
      return nextName;
    };
    dialogs.choosePrinter = [this](QPrinter& printer, QWidget*) {
      if (nextName.isEmpty()) return false;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(nextName);
      return true;
    };
    f.window.chartPane->setDialogs(dialogs);
  }

  [[nodiscard]] QByteArray contents(const QString& name) const {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  AirlineWindow f;
  QTemporaryDir folder;
  QString nextName;
  QStringList captions;
};

TEST_F(ChartPaneFiles, TheContextMenuPrintsAndSavesAsPngAndSvg) {
  ChartPane& pane = *f.window.chartPane;
  QStringList items;
  for (const QAction* a : pane.menu->actions()) items << a->text();
  EXPECT_EQ(items, QStringList({"Print...", "Save as PNG...", "Save as SVG..."}));

  nextName = folder.filePath("correlogram.png");
  pane.savePngAction->trigger();
  const QImage png(nextName);
  ASSERT_FALSE(png.isNull());
  EXPECT_GE(png.width(), 100);

  nextName = folder.filePath("correlogram");  // no extension: the format's is added
  pane.saveSvgAction->trigger();
  const QByteArray svg = contents(folder.filePath("correlogram.svg"));
  EXPECT_TRUE(svg.startsWith("<?xml"));
  EXPECT_TRUE(svg.contains("<text"));
  EXPECT_TRUE(svg.contains("Correlogram of"));
  EXPECT_EQ(captions,
            QStringList({"Save Chart as PNG | PNG pictures (*.png)", "Save Chart as SVG | SVG pictures (*.svg)"}));

  nextName = folder.filePath("correlogram.pdf");
  pane.printAction->trigger();
  EXPECT_TRUE(contents(nextName).startsWith("%PDF"));
  EXPECT_TRUE(f.messages.messages.empty());
}

TEST_F(ChartPaneFiles, CancelledDialogsWriteNothingAndAFailedWriteIsShown) {
  ChartPane& pane = *f.window.chartPane;
  nextName.clear();
  pane.savePngAction->trigger();
  pane.saveSvgAction->trigger();
  pane.printAction->trigger();
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
  EXPECT_TRUE(f.messages.messages.empty());

  nextName = folder.filePath("no such folder/correlogram.png");
  pane.savePngAction->trigger();
  ASSERT_EQ(f.messages.messages.size(), 1u);
  EXPECT_NE(f.messages.messages[0].find("cannot write"), std::string::npos);
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// The pane takes its height from the report area only: every control of the panels, the top and
// the width of the report area, and the status bar stay where they were.
TEST(ArimaWindowChart, ThePaneLeavesEveryControlInItsPlace) {
  AirlineWindow f;
  TARIMAF& w = f.window;
  w.Estimation1Click();
  testing::enterAirlineModel(w);
  w.show();
  QCoreApplication::processEvents();
  const auto place = [&w](const QWidget* c) { return QRect(c->mapTo(&w, QPoint(0, 0)), c->size()); };
  const QWidget* controls[] = {w.ESTPanel, w.ARED, w.DIFED, w.MAED, w.LOGOK, w.NBF, w.Edit1, w.Button1, w.StatusBar1};
  std::vector<QRect> before;
  for (const QWidget* c : controls) before.push_back(place(c));
  const QRect report = place(w.RichEdit1);

  w.Button1Click();
  QCoreApplication::processEvents();
  ASSERT_TRUE(paneShown(w));
  for (std::size_t i = 0; i < std::size(controls); ++i) EXPECT_EQ(place(controls[i]), before[i]) << i;
  const QRect shared = place(w.RichEdit1);
  EXPECT_EQ(shared.topLeft(), report.topLeft());
  EXPECT_EQ(shared.width(), report.width());
  EXPECT_LT(shared.height(), report.height() * 2 / 3);
  const QRect pane = place(w.chartPane);
  EXPECT_GT(pane.top(), shared.bottom());
  EXPECT_LE(pane.bottom(), place(w.StatusBar1).top());
  EXPECT_GT(pane.height(), report.height() / 3);

  w.ShowChart1->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(place(w.RichEdit1), report);
  w.hide();
}

// Renders the shown window at DPR 1 and 2 into the test output folder, as NAME@1x.png and @2x.
void savePictures(TARIMAF& w, const char* name) {
  QDir().mkpath(ORLENTA_TEST_OUTPUT_DIR);
  for (const qreal ratio : {1.0, 2.0}) {
    QPixmap picture(w.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    w.render(&picture);
    const QString path = QString(ORLENTA_TEST_OUTPUT_DIR) + QString("/%1@%2x.png").arg(name).arg(ratio);
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
  }
}

// Pictures of the window with the forecast fan of the airline model, and with the correlogram of
// its differenced logarithms, for looking at.
TEST(ArimaWindowPicture, ForecastOfTheAirlineModelWithTheChartPane) {
  AirlineWindow f(true);
  TARIMAF& w = f.window;
  testing::enterAirlineModel(w);
  w.Forecast1Click();
  w.CheckBox1->setChecked(true);
  w.Edit11->setText("132");
  w.Edit2->setText("24");
  w.show();
  QCoreApplication::processEvents();
  w.Button3Click();
  QCoreApplication::processEvents();
  ASSERT_TRUE(paneShown(w));
  // The forecast table at the top of the report.
  QTextCursor cursor = w.RichEdit1->document()->find("LOWER");
  cursor.clearSelection();
  w.RichEdit1->moveCursor(QTextCursor::End);
  w.RichEdit1->setTextCursor(cursor);
  w.RichEdit1->ensureCursorVisible();
  QCoreApplication::processEvents();
  savePictures(w, "arima-window-forecast");
  w.hide();
}

TEST(ArimaWindowPicture, CorrelogramOfTheAirlineSeriesWithTheChartPane) {
  AirlineWindow f(true);
  TARIMAF& w = f.window;
  w.Identification1Click();
  w.Edit3->setText("(1)(12)");
  w.DIFIFLOG->setChecked(true);
  w.show();
  QCoreApplication::processEvents();
  w.Button2Click();
  QCoreApplication::processEvents();
  ASSERT_TRUE(paneShown(w));
  savePictures(w, "arima-window-identification");
  w.hide();
}

}  // namespace
}  // namespace orlenta::app::ui
