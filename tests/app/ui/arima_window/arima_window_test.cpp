#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPixmap>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>

#include "app/ui/arima_window/select_model_dialog.hpp"
#include "arima/reports/estimation_report.hpp"
#include "arima/reports/forecast_report.hpp"
#include "arima/reports/identification_report.hpp"
#include "tests/app/ui/arima_window/window_fixture.hpp"

namespace orlenta::app::ui {
namespace {

using testing::AirlineWindow;

// Types the text into the widget key by key, as a user does.
void typeInto(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(widget, &press);
  }
}

QColor colourOfBlock(const QTextBlock& block) { return block.begin().fragment().charFormat().foreground().color(); }

TEST(ArimaWindow, OpensWithTheFormsLayoutAndDefaults) {
  AirlineWindow f;
  TARIMAF& w = f.window;
  EXPECT_EQ(w.objectName(), "TARIMAF");
  EXPECT_EQ(w.windowTitle(), "Box-Jenkins Analysis (Right Click on the text area)");
  EXPECT_EQ(w.shownPanel(), ArimaPanel::none);
  const std::vector<std::string> help = f.lines();
  ASSERT_EQ(help.size(), 21u);
  EXPECT_EQ(help[0], "TO BEGIN");
  EXPECT_EQ(help[17], "(1- PHI * B^2 ) * Y(t) (1-B)(1-B^12)  = (1 - THETA * B^3) * E(t)");
  EXPECT_EQ(help[20], "    ");
  EXPECT_TRUE(w.RichEdit1->font().bold());
  EXPECT_EQ(w.RichEdit1->font().pixelSize(), 13);
  EXPECT_FALSE(w.RichEdit1->isReadOnly());
  EXPECT_EQ(w.RichEdit1->lineWrapMode(), QTextEdit::NoWrap);

  const struct {
    QLineEdit* edit;
    const char* name;
    const char* text;
  } edits[] = {{w.Edit3, "Edit3", ""},   {w.Edit6, "Edit6", "24"},    {w.ARED, "ARED", ""},
               {w.NBF, "NBF", "0"},      {w.Edit1, "Edit1", "24"},    {w.Edit10, "Edit10", "0"},
               {w.Edit2, "Edit2", "12"}, {w.Edit11, "Edit11", "NOBS"}};
  for (const auto& e : edits) {
    EXPECT_EQ(e.edit->objectName(), e.name);
    EXPECT_EQ(e.edit->text().toStdString(), e.text) << e.name;
    EXPECT_EQ(w.findChild<QLineEdit*>(e.name), e.edit);
  }
  EXPECT_TRUE(w.cstok->isChecked());
  EXPECT_TRUE(w.CheckBox3->isChecked());
  EXPECT_FALSE(w.LOGOK->isChecked());
  EXPECT_FALSE(w.CheckBox1->isChecked());
  EXPECT_EQ(w.Edit3->toolTip(), "  (1)(12) for (1-B)(1-B^12)");
  EXPECT_EQ(w.Button1->text(), "Estimate");
  EXPECT_EQ(w.Button2->text(), "Calculate");
  EXPECT_EQ(w.Button3->text(), "Forecast");
  EXPECT_EQ(w.ESTPanel->height(), 81);

  QStringList captions;
  for (const QAction* a : w.PopupMenu1->actions()) captions << a->text();
  EXPECT_EQ(captions, QStringList({"Identification", "Estimation", "Forecast", "Results to Excel", "Select Model...",
                                   "Show Chart"}));
  for (const QAction* a : w.PopupMenu1->actions()) EXPECT_FALSE(a->isChecked());
}

TEST(ArimaWindow, PanelsSwitchAndStartAtIsResetToTheNumberOfObservations) {
  AirlineWindow f;
  TARIMAF& w = f.window;
  w.Edit11->setText("100");
  w.Forecast1Click();
  EXPECT_EQ(w.shownPanel(), ArimaPanel::forecasting);
  EXPECT_TRUE(w.IDPanel->isHidden());
  EXPECT_TRUE(w.ESTPanel->isHidden());
  EXPECT_EQ(w.Edit11->text(), "144");
  w.Edit3->setText("(1)");
  w.Identification1Click();
  EXPECT_EQ(w.shownPanel(), ArimaPanel::identification);
  EXPECT_TRUE(w.FORPanel->isHidden());
  w.Estimation1Click();
  EXPECT_EQ(w.shownPanel(), ArimaPanel::estimation);
  EXPECT_TRUE(w.IDPanel->isHidden());
  EXPECT_EQ(w.Edit3->text(), "(1)");  // switching keeps every control's content
  EXPECT_EQ(f.lines().size(), 21u);   // and the report text
}

TEST(ArimaWindow, UseLastEstimatedCopiesTheEstimationPanelAndResetsWhenTurnedOff) {
  AirlineWindow f;
  TARIMAF& w = f.window;
  w.ARED->setText("(1)");
  w.DIFED->setText("(12)");
  w.MAED->setText("(2)");
  w.NBF->setText("3");
  w.LOGOK->setChecked(true);
  w.cstok->setChecked(false);
  w.CheckBox1->setChecked(true);
  EXPECT_EQ(w.Edit7->text(), "(1)");
  EXPECT_EQ(w.Edit8->text(), "(12)");
  EXPECT_EQ(w.Edit9->text(), "(2)");
  EXPECT_EQ(w.Edit10->text(), "3");
  EXPECT_TRUE(w.CheckBox4->isChecked());
  EXPECT_FALSE(w.CheckBox3->isChecked());
  w.CheckBox1->setChecked(false);
  EXPECT_EQ(w.Edit7->text(), "");
  EXPECT_EQ(w.Edit8->text(), "");
  EXPECT_EQ(w.Edit9->text(), "");
  EXPECT_EQ(w.Edit10->text(), "0");
  EXPECT_FALSE(w.CheckBox4->isChecked());
  EXPECT_TRUE(w.CheckBox3->isChecked());
}

// Both model panels offer the method, conditional least squares by default; "Use last Estimated"
// takes the estimation panel's, and an exact fit's report says so and gives its likelihood.
TEST(ArimaWindow, MethodChoiceOfTheModelPanels) {
  AirlineWindow f;
  TARIMAF& w = f.window;
  EXPECT_EQ(w.estimationValues().method, arima::FitMethod::css);
  EXPECT_EQ(w.forecastValues().method, arima::FitMethod::css);
  w.ESTMethod->setCurrentIndex(2);
  EXPECT_EQ(w.estimationValues().method, arima::FitMethod::cssMl);
  w.CheckBox1->setChecked(true);
  EXPECT_EQ(w.forecastValues().method, arima::FitMethod::cssMl);
  w.CheckBox1->setChecked(false);
  EXPECT_EQ(w.forecastValues().method, arima::FitMethod::css);

  testing::enterAirlineModel(w);
  w.cstok->setChecked(false);
  w.ESTMethod->setCurrentIndex(1);
  w.Estimation1Click();
  w.Button1Click();
  const std::vector<std::string> lines = f.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "EXACT MAXIMUM LIKELIHOOD."), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "LOG-LIKELIHOOD                          : 244.696487"), lines.end());
}

// The window shows exactly the lines the engine writes, in their colours, and clears what was typed.
TEST(ArimaWindow, TheThreeReportsOfTheAirlineModel) {
  AirlineWindow f;
  TARIMAF& w = f.window;
  const RealVector workSeries = f.workspace.workSeries();
  const arima::SeriesInput series{workSeries, f.workspace.nobs, f.workspace.address};
  testing::enterAirlineModel(w);
  w.Edit3->setText("(1)(12)");
  w.DIFIFLOG->setChecked(true);
  w.Forecast1Click();             // "Start at" becomes 144
  w.CheckBox1->setChecked(true);  // the forecast reads the estimation panel
  w.Edit7->clear();               // lines 4 to 6 show the texts of the panel actually read

  const struct {
    const char* name;
    void (TARIMAF::*command)();
    std::function<void(arima::ReportSink&, MessageSink&)> engine;
  } commands[] = {
      {"identification", &TARIMAF::Button2Click,
       [&](arima::ReportSink& r, MessageSink& m) { arima::runIdentification(w.identificationValues(), series, r, m); }},
      {"estimation", &TARIMAF::Button1Click,
       [&](arima::ReportSink& r, MessageSink& m) { arima::runEstimation(w.estimationValues(), series, r, m); }},
      {"forecast", &TARIMAF::Button3Click,
       [&](arima::ReportSink& r, MessageSink& m) {
         arima::runForecast(w.forecastValues(), w.estimationValues().model, series, r, m);
       }},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.name);
    w.RichEdit1->setFocus();
    typeInto(w.RichEdit1, "typed");
    ASSERT_TRUE(w.RichEdit1->toPlainText().contains("typed"));
    (w.*c.command)();
    arima::RecordingReportSink expected;
    RecordingMessageSink unused;
    c.engine(expected, unused);
    std::vector<std::string> expectedLines;
    for (const std::string& t : expected.texts()) {
      std::size_t start = 0;
      for (std::size_t end; (end = t.find('\n', start)) != std::string::npos; start = end + 1) {
        expectedLines.push_back(t.substr(start, end - start));
      }
      expectedLines.push_back(t.substr(start));
    }
    EXPECT_EQ(f.lines(), expectedLines);
    EXPECT_TRUE(f.messages.messages.empty());
    EXPECT_EQ(w.RichEdit1->font().pointSize(), 10);
    // Block colours follow the lines' colours.
    std::size_t reds = 0;
    std::size_t line = 0;
    QTextBlock b = w.RichEdit1->document()->begin();
    for (const auto& l : expected.lines) {
      const bool red = colourOfBlock(b) == QColor(Qt::red);
      EXPECT_EQ(red, l.colour == arima::ReportColour::red) << "line " << line;
      reds += red ? 1 : 0;
      const auto breaks = static_cast<std::size_t>(std::count(l.text.begin(), l.text.end(), '\n'));
      for (std::size_t k = 0; k <= breaks; ++k) b = b.next();
      ++line;
    }
    if (std::string(c.name) != "forecast") {
      EXPECT_GT(reds, 0u);
    }
  }
  const std::vector<std::string> report = f.lines();
  ASSERT_GT(report.size(), 7u);
  EXPECT_EQ(report[0], "SORVANE Box-Jenkins FORECASTING");
  EXPECT_EQ(report[6], "AutoRegressive Factor(s) : ");
  EXPECT_EQ(report[7], "Moving Average Factor(s) : (1)(12)");
  EXPECT_EQ(report[8], "Differencing   Factor(s) : (1)(12)");
}

TEST(ArimaWindow, ForecastErrorsAreShownAndTheReportStaysCleared) {
  AirlineWindow f;
  TARIMAF& w = f.window;
  w.Forecast1Click();
  w.Edit9->setText("(1)");
  w.Edit2->setText("abc");
  w.Button3Click();
  ASSERT_EQ(f.messages.messages.size(), 1u);
  EXPECT_EQ(f.messages.messages[0], "'abc' is not a valid integer value");
  EXPECT_EQ(f.lines(), std::vector<std::string>{""});

  f.messages.messages.clear();
  w.Edit2->setText("12");
  w.Edit10->setText("x1");  // the back-forecast box, read while the model is prepared
  w.Button3Click();
  ASSERT_EQ(f.messages.messages.size(), 1u);
  EXPECT_EQ(f.messages.messages[0], "'x1' is not a valid integer value");
}

TEST(ArimaWindow, EstimationRefusalsAreShown) {
  AirlineWindow f;
  TARIMAF& w = f.window;
  w.cstok->setChecked(false);
  w.Button1Click();
  EXPECT_EQ(f.messages.messages, std::vector<std::string>{"Model with No Parameter : Error!"});
  EXPECT_EQ(f.lines(), std::vector<std::string>{""});
}

TEST(ArimaWindow, ReportTextIsPlainEvenWhenItLooksLikeMarkup) {
  AirlineWindow f;
  TARIMAF& w = f.window;
  w.Edit3->setText("<b>(1)</b>");
  w.Button2Click();
  EXPECT_EQ(f.lines().at(6), "DIFFERENCING   FACTOR(S) : <b>(1)</b>");
}

// The search runs on its worker while the dialog's modal loop turns; the best model lands on the
// estimation panel.
TEST(ArimaWindow, SelectModelFillsTheEstimationPanelThroughTheModalLoop) {
  AirlineWindow f;
  TARIMAF& w = f.window;
  testing::enterAirlineModel(w);
  w.MAED->clear();
  bool sawDialog = false;
  bool disabledWhileRunning = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    auto* select = dynamic_cast<SelectModelDialog*>(dialog);
    if (select == nullptr) return;
    sawDialog = true;
    EXPECT_EQ(select->Period->value(), 12);
    EXPECT_EQ(select->MaxSMA->value(), 1);
    select->MaxAR->setValue(1);
    select->MaxMA->setValue(1);
    select->MaxSAR->setValue(0);
    select->SearchButton->click();
    disabledWhileRunning =
        !select->SearchButton->isEnabled() && !select->MaxAR->isEnabled() && select->CancelButton->isEnabled();
  });
  w.SelectModel1Click();
  ASSERT_TRUE(sawDialog);
  EXPECT_TRUE(disabledWhileRunning);
  EXPECT_TRUE(f.messages.messages.empty());
  EXPECT_EQ(w.shownPanel(), ArimaPanel::estimation);
  EXPECT_EQ(w.ARED->text(), "");
  EXPECT_EQ(w.MAED->text(), "(1)(12)");
  const std::vector<std::string> report = f.lines();
  EXPECT_EQ(report.at(0), "ORDER SELECTION BY AIC : 8 MODELS, 8 RANKED, 0 EXCLUDED");

  w.Button1Click();
  EXPECT_EQ(f.lines().at(0), "SORVANE Box-Jenkins ESTIMATION");
}

TEST(SelectModelDialog, CancelStopsTheSearchAndARefusalKeepsTheDialogOpen) {
  AirlineWindow f;
  // A long series and a large grid: far more than a moment's work.
  RealVector longSeries;
  allocRealVector(longSeries, 20000);
  double level = 0.0;
  for (std::int64_t i = 1; i <= longSeries.size(); ++i) {
    level = 0.6 * level + std::sin(0.37 * static_cast<double>(i)) + 0.1 * static_cast<double>(i % 7);
    longSeries[i] = level;
  }
  arima::ModelPanelTexts treatment;
  SelectModelDialog dialog(std::move(longSeries), 20000, treatment, f.messages);
  dialog.MaxAR->setValue(12);
  dialog.MaxMA->setValue(12);
  dialog.SearchButtonClick();
  ASSERT_TRUE(dialog.searching());
  dialog.reject();  // Escape cancels instead of leaving the worker behind
  while (dialog.searching()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(dialog.selection().has_value());
  EXPECT_TRUE(dialog.selection()->cancelled);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.SearchButton->isEnabled());

  treatment.difText = "(1)(12)";
  SelectModelDialog refused(f.workspace.workSeries(), f.workspace.nobs, treatment, f.messages);
  refused.Period->setValue(0);  // seasonal orders without a period
  refused.SearchButtonClick();
  while (refused.searching()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_EQ(f.messages.messages.size(), 1u);
  EXPECT_FALSE(refused.selection().has_value());
  EXPECT_TRUE(refused.SearchButton->isEnabled());
}

TEST(ArimaWindow, RunArimaWindowOpensWithEveryPanelHiddenAndIsModal) {
  AirlineWindow f;
  bool checked = false;
  QTimer::singleShot(0, [&] {
    auto* w = dynamic_cast<TARIMAF*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    checked = true;
    EXPECT_EQ(w->shownPanel(), ArimaPanel::none);
    EXPECT_TRUE(w->isModal());
    w->close();
  });
  runArimaWindow(f.context);
  EXPECT_TRUE(checked);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace orlenta::app::ui

namespace orlenta::app::ui {
namespace {

// Pictures of the window with the estimation report of the airline model, for looking at.
TEST(ArimaWindowPicture, EstimationReportOfTheAirlineModel) {
  AirlineWindow f;
  TARIMAF& w = f.window;
  w.Estimation1Click();
  testing::enterAirlineModel(w);
  w.Button1Click();
  w.show();
  QCoreApplication::processEvents();
  // The parameter table at the top of the view.
  QTextCursor cursor = w.RichEdit1->document()->find("ITER#");
  cursor.clearSelection();
  w.RichEdit1->moveCursor(QTextCursor::End);
  w.RichEdit1->setTextCursor(cursor);
  w.RichEdit1->ensureCursorVisible();
  QCoreApplication::processEvents();
  QDir().mkpath(ORLENTA_TEST_OUTPUT_DIR);
  for (const qreal ratio : {1.0, 2.0}) {
    QPixmap picture(w.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    w.render(&picture);
    const QString path = QString(ORLENTA_TEST_OUTPUT_DIR) + QString("/arima-window-estimation@%1x.png").arg(ratio);
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
  }
  w.hide();
}

}  // namespace
}  // namespace orlenta::app::ui
