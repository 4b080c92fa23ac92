// The chart window's commands in process: closing, unloading, the readouts and the crosshair,
// zoom, About, colours, printing, and the scripted menu.
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/ui/chart_window/about_box.hpp"
#include "app/ui/chart_window/readouts.hpp"
#include "tests/app/ui/chart_window/chart_window_fixture.hpp"

namespace orlenta::app::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class ChartWindow : public test::ChartWindowTest {
 protected:
  void SetUp() override {
    ChartWindowTest::SetUp();
    selectColumn({10, 20, 30, 40, 50});
    session->start();
    messages->clear();
  }
  [[nodiscard]] chart::Chart& chart() const { return window().Chart1->chart(); }
  [[nodiscard]] QPoint plotCentre() const {
    const chart::RectF plot = chart().plotRect();
    return {static_cast<int>(plot.left + plot.width / 2), static_cast<int>(plot.top + plot.height / 2)};
  }
};

TEST_F(ChartWindow, HasItsCaptionSettingsSlotsAndTools) {
  EXPECT_EQ(window().windowTitle().toStdString(), chartWindowCaption);
  EXPECT_EQ(window().cursor().shape(), Qt::CrossCursor);
  ASSERT_EQ(chart().seriesCount(), 15u);
  for (std::size_t i = 0; i < 15; ++i) EXPECT_EQ(chart().series(i).name(), slotName(allSlots[i]));
  EXPECT_EQ(chart().series(2).color(), chart::colors::blue);
  EXPECT_EQ(chart().series(13).color(), chart::colors::maroon);
  EXPECT_TRUE(chart().series(6).xIsDateTime());
  EXPECT_FALSE(chart().series(4).xIsDateTime());
  EXPECT_EQ(chart().axis(window().indicatorAxis).valueFormat(), "#,##0.###");
  EXPECT_EQ(chart().zoomSettings().steps, 12);
  std::vector<std::string> hints;
  for (QToolButton* b : {window().SpeedButton1, window().SpeedButton4, window().SpeedButton5, window().SpeedButton6,
                         window().SpeedButton11, window().SpeedButton7}) {
    hints.push_back(b->property("hint").toString().toStdString());
    EXPECT_EQ(b->size(), QSize(25, 25));
    // Drawn at the screen's density: a 2x request gives a picture of twice the pixels.
    EXPECT_EQ(b->icon().pixmap(QSize(19, 19), 2.0).size(), QSize(38, 38));
  }
  EXPECT_THAT(hints,
              ElementsAre("Send To Excel", "Reset Graph", "Zoom", "UnZoom", "Change Graph Colors", "Exit from KALMO"));
  for (QAction* on : {window().MovAvg2, window().RSI2, window().MACD2, window().ARIMA1, window().Tools1,
                      window().BacktestReport1, window().WalkForward1}) {
    EXPECT_TRUE(on->isEnabled()) << on->text().toStdString();
  }
  for (QAction* off : {window().Cycle1, window().SaveConfig1}) {
    EXPECT_FALSE(off->isEnabled()) << off->text().toStdString();
  }
  EXPECT_EQ(window().StatusBar1->textFormat(), Qt::PlainText);
}

TEST_F(ChartWindow, CloseWithCancelKeepsEverythingWithOkTheWindowGoes) {
  messages->answerNext("Cancel");
  window().SpeedButton7Click();
  ASSERT_NE(session->chartWindow(), nullptr);
  EXPECT_EQ(obsy().count(), 5u);
  EXPECT_EQ(messages->messages().at(0).text, "Close the Trevalo Window?");
  EXPECT_EQ(messages->messages().at(0).buttons, (std::vector<std::string>{"OK", "Cancel"}));
  window().Exit1Click();
  EXPECT_EQ(session->chartWindow(), nullptr);
  EXPECT_TRUE(session->workspace().slots.points(Slot::OBSY).empty());
}

TEST_F(ChartWindow, UnloadSaysFarewellAndDestroysTheWindowWhateverTheAnswer) {
  const QPointer<TPanneau> open = session->chartWindow();
  messages->answerNext("Cancel");
  session->unload();
  EXPECT_THAT(texts(), ElementsAre("Thanks for Using\nKALMO Trevalo.", "Close the Trevalo Window?"));
  EXPECT_TRUE(open.isNull());
  EXPECT_EQ(session->chartWindow(), nullptr);
  session->unload();
  EXPECT_EQ(texts().size(), 2u) << "once";
}

TEST_F(ChartWindow, UnloadAfterTheWindowWasClosedClosesNothing) {
  window().close();
  messages->clear();
  session->unload();
  EXPECT_THAT(texts(), ElementsAre("Thanks for Using\nKALMO Trevalo."));
}

TEST_F(ChartWindow, ChartReadoutAndTheCrosshairDrawnWithoutARepaint) {
  const QImage before = window().Chart1->image().copy();
  int repaints = 0;
  window().slotSeries(Slot::OBSY).setAfterDraw([&] {
    ++repaints;
    window().OBSYAfterDrawValues();
  });
  const QPoint c = plotCentre();
  window().Chart1MouseMove(c.x(), c.y());
  EXPECT_EQ(window().crossX, c.x());
  EXPECT_NE(window().Chart1->image(), before);
  // One column: the date part is a plain number "#,##0.###"; before any RSI Top equals Bottom.
  const std::string text = window().statusText();
  const QRegularExpression readout(R"(^Date : ([0-9.]+) Top : ([0-9.]+) , Bottom : ([0-9.]+)$)");
  const QRegularExpressionMatch parts = readout.match(QString::fromStdString(text));
  ASSERT_TRUE(parts.hasMatch()) << text;
  EXPECT_NEAR(parts.captured(1).toDouble(), 3.0, 0.05);
  EXPECT_NEAR(parts.captured(2).toDouble(), 30.0, 0.5);
  EXPECT_EQ(parts.captured(2), parts.captured(3));
  // Leaving the plotting rectangle erases the crosshair and keeps the last readout.
  window().Chart1MouseMove(1, 1);
  EXPECT_EQ(window().crossX, -1);
  EXPECT_EQ(window().Chart1->image(), before);
  EXPECT_EQ(window().statusText(), text);
  EXPECT_EQ(repaints, 0);
  // A repaint wipes the crosshair: crossX forgets it.
  window().Chart1MouseMove(c.x(), c.y());
  window().Chart1->refresh();
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(window().crossX, -1);
}

TEST_F(ChartWindow, DateReadoutsAndTheWindowReadout) {
  select(3, 2,
         [](std::int32_t row, std::int32_t column) { return host::Variant(column == 1 ? 36000.0 + row : 5.0 * row); });
  session->start();
  const QPoint c = plotCentre();
  window().Chart1MouseMove(c.x(), c.y());
  EXPECT_THAT(window().statusText(), ::testing::MatchesRegex(R"(Date : 7/2[56]/98 Top : 1[0-9.]+ , Bottom : .*)"));
  // Left of the date origin the date is empty.
  chart().bottom().setRange(-50, -10);
  window().Chart1->refresh();
  window().Chart1MouseMove(c.x(), c.y());
  EXPECT_THAT(window().statusText(), StartsWith("Date :  Top : "));

  chart().bottom().setRange(36001, 36003);
  chart().left().setRange(0, 100);
  window().Chart1->refresh();
  const chart::Chart& ch = chart();
  const double x = ch.valueToScreen(chart::bottomAxisId, 36002);
  const double y = ch.valueToScreen(chart::leftAxisId, 25);
  EXPECT_EQ(windowReadout(ch, window().slotSeries(Slot::XMA1), 3, x, y, {}), "Data : 3 Top : 7/26/98 ,     25.000");
  text::LocaleSettings comma{',', '.', "dd.MM.yyyy"};
  EXPECT_EQ(windowReadout(ch, window().slotSeries(Slot::XMA1), 3, x, y, comma),
            "Data : 3 Top : 26.07.1998 ,     25,000");
  EXPECT_EQ(shortDate(-1, {}), "");
  // Over the tool panel the window's readout replaces the chart's.
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window().Panel1, &move);
  EXPECT_THAT(window().statusText(), StartsWith("Data : 3 Top : "));
}

TEST_F(ChartWindow, ZoomThenUnZoomLeavesAboutEightyEightPercentAndResetRestores) {
  const chart::Range b0 = chart().axisRange(chart::bottomAxisId);
  const chart::Range l0 = chart().axisRange(chart::leftAxisId);
  window().SpeedButton5Click();
  window().SpeedButton6Click();
  for (const auto& [axis, before] : {std::pair{chart::bottomAxisId, b0}, std::pair{chart::leftAxisId, l0}}) {
    const chart::Range after = chart().axisRange(axis);
    EXPECT_NEAR((after.max - after.min) / (before.max - before.min), 0.8826, 1e-4);
    EXPECT_NEAR(after.max + after.min, before.max + before.min, 1e-9);
  }
  window().SpeedButton4Click();
  EXPECT_EQ(chart().axisRange(chart::bottomAxisId), b0);
  EXPECT_FALSE(chart().zoomed());
}

TEST_F(ChartWindow, AboutShowsTheHostLineAndTheMemoryAsPlainText) {
  fake.answers().version = "9.0 <b>bold</b>";
  std::vector<std::string> shown;
  StandardDialogs dialogs = unattendedDialogs();
  dialogs.showModal = [&](QDialog& box) {
    EXPECT_TRUE(session->busy());
    for (const char* name : {"LabInfo", "PhysMem", "ProductName", "Version"}) {
      const auto* label = box.findChild<QLabel*>(name);
      EXPECT_EQ(label->textFormat(), Qt::PlainText);
      shown.push_back(label->text().toStdString());
    }
    EXPECT_EQ(box.windowTitle(), "About");
  };
  window().setStandardDialogs(dialogs);
  window().AboxClick();
  EXPECT_THAT(shown, ElementsAre("You are using Excel 9.0 <b>bold</b>\nRunning under FakeOS 1.0 x86",
                                 "Total Memory : 65,536 KB", "Trevalo", "Beta Version"));
  EXPECT_FALSE(session->busy());
  EXPECT_EQ(physMemText(std::uint64_t{6} << 40, {',', '.', "d.M.yy"}), "Total Memory : 6.442.450.944 KB");
}

TEST_F(ChartWindow, ColoursPreviewAndPrint) {
  StandardDialogs dialogs = unattendedDialogs();
  QColor preset;
  dialogs.chooseColor = [&](QColor initial) -> std::optional<QColor> {
    preset = initial;
    return QColor(0, 128, 0);
  };
  QString previewTitle;
  dialogs.preview = [&](chart::ChartWidget&, const QString& title) { previewTitle = title; };
  window().setStandardDialogs(dialogs);
  window().SpeedButton11Click();
  EXPECT_EQ(preset, window().palette().color(QPalette::Button)) << "no back colour yet: the button face";
  EXPECT_EQ(chart().backColor(), chart::Color::fromRgb(0, 128, 0));
  EXPECT_EQ(window().Chart1->crosshairPenColor(window().crossColor), QColor(0xFF, 0x7F, 0x00));
  window().PrintPreview1Click();
  EXPECT_EQ(previewTitle, "KALMO Technical Trevalo : PRINT PREVIEW");

  dialogs.chooseColor = [](QColor) -> std::optional<QColor> { throw std::runtime_error("no colour dialog"); };
  window().setStandardDialogs(dialogs);
  window().SpeedButton11Click();
  EXPECT_THAT(texts(), ElementsAre("Color selection dialog failed to load."));

  QTemporaryDir dir;
  const QString pdf = dir.filePath("window.pdf");
  bool asked = false;
  dialogs.print = [&](QPrinter& printer) {
    asked = true;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  };
  window().setStandardDialogs(dialogs);
  window().Print2Click();
  EXPECT_TRUE(asked);
  EXPECT_GT(QFile(pdf).size(), 1000);
  dialogs.print = [](QPrinter&) { return false; };
  window().setStandardDialogs(dialogs);
  QFile::remove(pdf);
  window().Print2Click();
  EXPECT_FALSE(QFile::exists(pdf)) << "cancelled: nothing printed";
}

TEST_F(ChartWindow, DialogOpeningPatternRunsTheDialogOverTheWorkspaceAndCleansUp) {
  int runs = 0;
  window().wireDialog(*window().MovAvg2, [&](DialogContext& context) {
    ++runs;
    EXPECT_TRUE(session->busy());
    EXPECT_EQ(&context.workspace, &session->workspace());
    EXPECT_EQ(context.workspace.workSeries()[5], 50.0);
    context.workspace.slots.add(Slot::XMA1, 5, 45);
    throw std::runtime_error("dialog failed");
  });
  EXPECT_TRUE(window().MovAvg2->isEnabled());
  EXPECT_EQ(session->runMenu("Indicators/MovAvg"), 1);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(session->busy());
  EXPECT_EQ(window().slotSeries(Slot::XMA1).count(), 1u) << "the chart shows the workspace again";
  window().clearIndicatorSlots();
  EXPECT_EQ(window().slotSeries(Slot::XMA1).count(), 0u);
  EXPECT_TRUE(session->workspace().slots.points(Slot::XMA1).empty());
  EXPECT_EQ(window().slotSeries(Slot::OBSY).count(), 5u);
  EXPECT_THAT(texts(), ElementsAre("dialog failed"));
}

TEST_F(ChartWindow, ScriptedMenuItemsByCaptionsOrHint) {
  EXPECT_EQ(session->runMenu("Zoom"), 0);
  EXPECT_TRUE(chart().zoomed());
  EXPECT_EQ(session->runMenu("Reset Graph"), 0);
  EXPECT_FALSE(chart().zoomed());
  EXPECT_EQ(session->runMenu("print/print preview"), 0);
  EXPECT_EQ(session->runMenu("Indicators/Cycle"), 1);
  EXPECT_THAT(texts().back(), HasSubstr("is not available"));
  EXPECT_EQ(session->runMenu("Indicators"), 1);
  EXPECT_EQ(session->runMenu("No/Such"), 1);
  EXPECT_THAT(texts().back(), HasSubstr("No menu item \"No/Such\""));
  fake.clearCalls();
  EXPECT_EQ(session->runMenu("Plot Selection"), 0);
  EXPECT_EQ(fake.calls().at(0).member, "run");
  EXPECT_EQ(fake.calls().at(0).args.at(0), host::Variant(std::string("Start")));
  QTemporaryDir dir;
  EXPECT_EQ(session->grab(dir.filePath("w.png").toStdString()), 0);
  EXPECT_FALSE(QImage(dir.filePath("w.png")).isNull());
}

}  // namespace
}  // namespace orlenta::app::ui
