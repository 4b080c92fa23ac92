// Start over the recording fake host: the calls made, the series plotted, the two refusals,
// and what a refused load leaves of the last accepted one.
#include <QCoreApplication>

#include "app/load_selection.hpp"
#include "tests/app/ui/chart_window/chart_window_fixture.hpp"

namespace orlenta::app::ui {
namespace {

using test::callNames;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The tests compare this with the reported text character by character, line breaks and trailing
// spaces included, so a change of wording has to be made here too.
constexpr const char* shownLoadFailure =
    "Pease Select 1 or 2 Columns : \nFirst Column must be Dates and \nSecond Column must contain the \nactual data.";

class Start : public test::ChartWindowTest {};

// Six calls size up the selection before any cell is read; then each row costs a Cells and a Value
// call, so five rows make 6 + 5 * 2 = 16 calls. ElementsAre fixes both their order and their
// number.
TEST_F(Start, OneColumnOfFiveNumbersMakesTheseCallsAndPlotsAgainstPositions) {
  selectColumn({3, 1, 4, 1, 5});
  fake.clearCalls();
  session->start();
  EXPECT_THAT(
      callNames(fake.calls()),
      ElementsAre("Application.Selection method", "Range.Rows method", "Rows.Count method", "Range.Columns method",
                  "Columns.Count method", "Range.Address method", "Range.Cells method", "Cell.Value method",
                  "Range.Cells method", "Cell.Value method", "Range.Cells method", "Cell.Value method",
                  "Range.Cells method", "Cell.Value method", "Range.Cells method", "Cell.Value method"));
  // Call 6 is the first Range.Cells, right after the six sizing calls. Its arguments are row and
  // column, both counted from 1.
  EXPECT_EQ(fake.calls()[6].args, (std::vector<host::Variant>{1, 1}));
  EXPECT_EQ(session->workspace().nobs, 5);
  EXPECT_EQ(session->workspace().columnCount, 1);
  ASSERT_EQ(obsy().count(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(obsy().x(i), double(i + 1));
  EXPECT_THAT(std::vector<double>(obsy().yValues().begin(), obsy().yValues().end()), ElementsAre(3, 1, 4, 1, 5));
  EXPECT_FALSE(window().Chart1->chart().axisShowsDateTime(chart::bottomAxisId));
  EXPECT_EQ(window().statusText(), "Done...");
  EXPECT_TRUE(window().isVisible());
  EXPECT_TRUE(texts().empty());
  EXPECT_EQ(session->errorCount(), 0);
}

TEST_F(Start, DatesAndPricesFromTheFirstTwoOfThreeColumnsWithTheGetFormOnAVersion8Host) {
  // The version answer is changed before makeSession, so that the new session meets a version 8
  // host.
  fake.answers().version = "8.0e";
  makeSession();
  // Columns 2 and 3 hold the same numbers, so the plotted values could not show which of them was
  // read; the loop over the recorded calls below settles it.
  select(4, 3,
         [](std::int32_t row, std::int32_t column) { return host::Variant(column == 1 ? 36000.0 + row : row * 1.5); });
  fake.clearCalls();
  session->start();
  for (const auto& call : fake.calls()) {
    if (call.member == "Cells") {
      EXPECT_EQ(call.kind, host::CallKind::propertyGet);
      EXPECT_NE(call.args.at(1).asInt32(), 3) << "the third column is never read";
    }
  }
  ASSERT_EQ(obsy().count(), 4u);
  // Chart points count from 0 and workspace vectors from 1: x(0) is row 1, 36000 + 1, and dates[2]
  // is row 2. Likewise y(3) is row 4, 4 * 1.5 = 6.0.
  EXPECT_EQ(obsy().x(0), 36001.0);
  EXPECT_EQ(obsy().y(3), 6.0);
  EXPECT_EQ(session->workspace().dates[2], 36002.0);
  EXPECT_TRUE(obsy().xIsDateTime());
  EXPECT_EQ(window().Chart1->chart().labelText(chart::bottomAxisId, 36001.0), "7/25/98");
  EXPECT_EQ(window().statusText(), "Done...");
}

TEST_F(Start, AnEmptyCellReadsAsZero) {
  select(3, 1, [](std::int32_t row, std::int32_t) { return row == 2 ? host::Variant() : host::Variant(7.0); });
  session->start();
  EXPECT_EQ(obsy().y(1), 0.0);
  EXPECT_EQ(window().statusText(), "Done...");
}

TEST_F(Start, ATextCellInRowThreeOfTenKeepsTwoRowsAndTheCount) {
  select(10, 1, [](std::int32_t row, std::int32_t) {
    return row == 3 ? host::Variant(std::string("n/a")) : host::Variant(double(row));
  });
  session->start();
  EXPECT_THAT(texts(), ElementsAre(shownLoadFailure));
  // The load plots as it reads, so rows 1 and 2 are already on the chart when row 3 fails. The
  // count was taken from the selection beforehand and stays at 10, and values[3] keeps its zero.
  EXPECT_EQ(obsy().count(), 2u);
  EXPECT_EQ(session->workspace().nobs, 10);
  EXPECT_EQ(session->workspace().values[2], 2.0);
  EXPECT_EQ(session->workspace().values[3], 0.0);
  EXPECT_EQ(window().statusText(), "NOBS = 10");
  EXPECT_EQ(session->errorCount(), 1);
  // A dialog or an export would read ten points: both are refused with a message, nothing opens.
  bool opened = false;
  // guard returns false because openDialog refuses before it runs the callback. The load failure
  // is still the first text, which is why the refusal is looked up with back().
  EXPECT_FALSE(session->guard([&] { window().openDialog([&](DialogContext&) { opened = true; }); }));
  EXPECT_FALSE(opened);
  EXPECT_THAT(texts().back(), ::testing::HasSubstr("The chart shows 2 of the 10 observations"));
}

TEST_F(Start, ASingleCellIsRefusedAndTheLastLoadStaysWhole) {
  selectColumn({10, 20, 30});
  session->start();
  window().Chart1->zoomPercent(115);
  select(
      1, 1, [](std::int32_t, std::int32_t) { return host::Variant(99.0); }, "$C$7");
  session->start();
  EXPECT_THAT(texts(), ElementsAre("No Range Selected!"));
  // The status line shows the count of the refused selection, while the workspace keeps the 3 of
  // the accepted one. The zoom is undone even though nothing new is loaded.
  EXPECT_EQ(window().statusText(), "NOBS = 1");
  EXPECT_FALSE(window().Chart1->chart().zoomed());
  EXPECT_EQ(obsy().count(), 3u) << "the chart is not cleared";
  // The selection, counts and vectors still describe one load.
  EXPECT_EQ(session->workspace().nobs, 3);
  // This is the address of the first selection; the refused one carried $C$7.
  EXPECT_EQ(session->workspace().address, "$A$1:$B$9");
  EXPECT_EQ(session->selection().has_value(), true);
}

TEST_F(Start, AfterTheWindowWasClosedANewWindowReceivesTheSelection) {
  selectColumn({1, 2, 3});
  session->start();
  const QPointer<TPanneau> first = session->chartWindow();
  window().Chart1->chart().title().lines = {"old title"};
  window().close();  // the recorder answers OK
  EXPECT_EQ(session->chartWindow(), nullptr);
  // The session lets go of the window at once, but the object itself goes by deferred deletion. No
  // event loop runs here, so the event is sent by hand; without it the QPointer would not yet be
  // null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  selectColumn({4, 5});
  session->start();
  ASSERT_NE(session->chartWindow(), nullptr);
  EXPECT_EQ(obsy().count(), 2u);
  // One empty line is the title of a fresh window: "old title" went with the closed one.
  EXPECT_EQ(window().Chart1->chart().title().lines, std::vector<std::string>{""});
}

TEST_F(Start, StartAfterALowerBandHidesItAndSpansTheLeftAxis) {
  selectColumn({1, 2, 3});
  session->start();
  const Slot lower[] = {Slot::XRSI};
  window().showLowerBand(lower);
  // The title is set between the two starts to show that a new load takes it over from the
  // workspace instead of clearing it.
  session->workspace().title = "RSI title";
  session->start();
  const chart::Chart& chart = window().Chart1->chart();
  EXPECT_FALSE(chart.axis(window().indicatorAxis).visible());
  EXPECT_EQ(chart.axisSpan(chart::leftAxisId).min, chart.plotRect().top);
  EXPECT_EQ(chart.title().lines, std::vector<std::string>{"RSI title"});
}

TEST_F(Start, HostFailuresAreReportedAndNeverEscape) {
  selectColumn({1, 2});
  // The fake finds the member whatever its case: "selection" fails the call recorded as Selection.
  // It is the first call Start makes, so nothing has been read when it fails.
  fake.answers().failingMember = "selection";
  EXPECT_NO_THROW(session->start());
  EXPECT_EQ(session->errorCount(), 1);
  EXPECT_THAT(texts(), ElementsAre("Fake failure of Selection"));
}

}  // namespace
}  // namespace orlenta::app::ui
