// "On Sheet" over the recording fake host: the calls, the layout written, a host failing at any
// call, and the refusals.
#include <map>
#include <utility>

#include "app/export_to_sheet.hpp"
#include "tests/app/ui/chart_window/chart_window_fixture.hpp"

namespace orlenta::app::ui {
namespace {

using test::callNames;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using Cells = std::map<std::pair<std::int32_t, std::int32_t>, host::Variant>;

// What the export wrote: each Application.Cells(row, column) followed by its Value put.
Cells written(const std::vector<host::testing::RecordedCall>& calls) {
  Cells cells;
  for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
    if (calls[i].object == "Application" && calls[i].member == "Cells" && calls[i + 1].member == "Value") {
      cells[{calls[i].args.at(0).asInt32(), calls[i].args.at(1).asInt32()}] = calls[i + 1].args.at(0);
    }
  }
  return cells;
}

class OnSheet : public test::ChartWindowTest {
 protected:
  void loadTen() {
    std::vector<double> numbers;
    for (int i = 1; i <= 10; ++i) numbers.push_back(100.0 + i);
    selectColumn(numbers);
    session->start();
    fake.clearCalls();
  }
};

TEST_F(OnSheet, WritesThroughTheHostInOrderAndSwitchesTheScreenBackOn) {
  loadTen();
  window().OnSheet1Click();
  const auto names = callNames(fake.calls());
  ASSERT_GE(names.size(), 12u);
  EXPECT_THAT(
      std::vector<std::string>(names.begin(), names.begin() + 11),
      ElementsAre("Application.Worksheets method", "Worksheets.Add method", "Application.ScreenUpdating property put",
                  "Application.columns method", "Range.Select method", "Application.Selection method",
                  "Range.NumberFormat property put", "Application.columns method", "Range.Select method",
                  "Application.Selection method", "Range.NumberFormat property put"));
  EXPECT_EQ(fake.calls()[3].args.at(0), host::Variant(std::string("A:A")));
  EXPECT_EQ(fake.calls()[6].args.at(0), host::Variant(std::string("#####")));
  EXPECT_EQ(fake.calls()[10].args.at(0), host::Variant(std::string("0.0000")));
  EXPECT_EQ(names.back(), "Application.ScreenUpdating property put");
  EXPECT_EQ(fake.calls().back().args.at(0), host::Variant(true));
  EXPECT_EQ(session->errorCount(), 0);
}

TEST_F(OnSheet, OneColumnOfTenValues) {
  loadTen();
  window().OnSheet1Click();
  const Cells cells = written(fake.calls());
  EXPECT_EQ(cells.at({3, 1}), host::Variant(std::string("OBS#")));
  EXPECT_EQ(cells.at({2, 2}), host::Variant(std::string("Actual")));
  EXPECT_EQ(cells.at({3, 2}), host::Variant(std::string("OBSY")));
  EXPECT_EQ(cells.at({2, 3}), host::Variant(std::string("Transf")));
  EXPECT_EQ(cells.at({3, 3}), host::Variant(std::string("OBSY")));
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(cells.at({i + 3, 1}), host::Variant(double(i)));
    EXPECT_EQ(cells.at({i + 3, 2}), host::Variant(100.0 + i));
    EXPECT_EQ(cells.at({i + 3, 3}), host::Variant(100.0 + i));
  }
  EXPECT_EQ(cells.size(), 35u);
}

TEST_F(OnSheet, EverySlotWithPointsWhateverTheZoomAlignedAtTheBottom) {
  loadTen();
  // A short indicator near the start, then a zoom that leaves it outside the horizontal range.
  session->workspace().slots.add(Slot::XMA1, 1.0, 5.0);
  session->workspace().slots.add(Slot::XMA1, 2.0, 6.0);
  session->workspace().slots.add(Slot::XRSILOW, 3.0, 70.0);
  window().refreshFromWorkspace();
  for (int i = 0; i < 4; ++i) window().SpeedButton5Click();
  fake.clearCalls();
  window().SpeedButton1Click();
  const Cells cells = written(fake.calls());
  EXPECT_EQ(cells.at({3, 4}), host::Variant(std::string("XMA1")));
  EXPECT_EQ(cells.at({12, 4}), host::Variant(5.0));
  EXPECT_EQ(cells.at({13, 4}), host::Variant(6.0));
  EXPECT_FALSE(cells.contains({11, 4}));
  EXPECT_EQ(cells.at({3, 5}), host::Variant(std::string("XRSILOW")));
  EXPECT_EQ(cells.at({13, 5}), host::Variant(70.0));
  for (const auto& [at, value] : cells) EXPECT_GE(at.first, 2) << "column " << at.second;
}

TEST_F(OnSheet, AHostFailingAtAnyCallIsReportedAndTheScreenComesBackOn) {
  loadTen();
  window().OnSheet1Click();
  const std::size_t total = fake.calls().size();
  for (std::size_t k = 0; k + 1 < total; ++k) {
    fake.clearCalls();
    messages->clear();
    fake.answers().failingCall = k;
    const int errorsBefore = session->errorCount();
    window().OnSheet1Click();
    EXPECT_EQ(session->errorCount(), errorsBefore + 1) << "call " << k;
    ASSERT_EQ(texts().size(), 1u) << "call " << k;
    EXPECT_THAT(texts().front(), HasSubstr("Fake failure of call")) << "call " << k;
    ASSERT_EQ(fake.calls().size(), k + 2) << "the export stops at the failing call " << k;
    EXPECT_EQ(callNames(fake.calls()).back(), "Application.ScreenUpdating property put") << "call " << k;
    EXPECT_EQ(fake.calls().back().args.at(0), host::Variant(true)) << "call " << k;
  }
}

TEST_F(OnSheet, ARefusedLoadAfterAGoodOneExportsTheGoodOneBelowTheHeadings) {
  selectColumn({1.5, 2.5, 3.5});
  session->start();
  select(
      1, 2, [](std::int32_t, std::int32_t) { return host::Variant(9.0); }, "$D$1");
  session->start();
  fake.clearCalls();
  window().OnSheet1Click();
  const Cells cells = written(fake.calls());
  EXPECT_EQ(cells.at({3, 1}), host::Variant(std::string("OBS#")));
  EXPECT_EQ(cells.at({4, 2}), host::Variant(1.5));
  EXPECT_EQ(cells.at({6, 3}), host::Variant(3.5));
  EXPECT_EQ(cells.rbegin()->first.first <= 6, true);
  for (const auto& [at, value] : cells) EXPECT_GE(at.first, 2);
}

TEST_F(OnSheet, RefusedWithoutALoadOrWithMoreRowsThanASheetHolds) {
  fake.clearCalls();
  window().OnSheet1Click();
  EXPECT_THAT(texts(), ElementsAre(HasSubstr("No series is loaded")));

  Workspace& workspace = session->workspace();
  workspace.nobs = exportRowLimit + 1;
  workspace.columnCount = 1;
  workspace.values = RealVector(workspace.nobs);
  for (std::int32_t i = 1; i <= workspace.nobs; ++i) workspace.slots.add(Slot::OBSY, i, 1.0);
  window().OnSheet1Click();
  EXPECT_THAT(texts().back(), HasSubstr("a sheet holds at most 1048573"));
  EXPECT_TRUE(fake.calls().empty());
  EXPECT_EQ(session->errorCount(), 2);
}

}  // namespace
}  // namespace orlenta::app::ui
