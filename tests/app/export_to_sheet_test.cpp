#include "app/export_to_sheet.hpp"

#include <gtest/gtest.h>

#include <map>

#include "app/chart_plots.hpp"
#include "host/testing/fake_host.hpp"
#include "numeric/refusal.hpp"

namespace orlenta::app {
namespace {

using host::CallKind;
using host::Variant;
using host::testing::FakeHost;
using host::testing::RecordedCall;

// The cells written through the fake: (row, column) -> last value put.
struct Written {
  std::map<std::pair<std::int32_t, std::int32_t>, Variant> cells;
  std::vector<std::string> columnFormats;  // NumberFormat puts on selected columns, in order
  std::vector<std::string> sequence;       // member names of the application calls
};

Written replay(const std::vector<RecordedCall>& calls) {
  Written w;
  std::pair<std::int32_t, std::int32_t> lastCell{0, 0};
  for (const auto& c : calls) {
    if (c.object == "Application") w.sequence.push_back(c.member);
    if (c.object == "Application" && c.member == "Cells") lastCell = {c.args[0].asInt32(), c.args[1].asInt32()};
    if (c.object == "Cell" && c.member == "Value" && c.kind == CallKind::propertyPut) w.cells[lastCell] = c.args[0];
    if (c.object == "Range" && c.member == "NumberFormat") w.columnFormats.push_back(c.args[0].asText());
  }
  return w;
}

// Every call as "Object.Member kind(args)", kind one of method, get, put.
std::vector<std::string> trace(const std::vector<RecordedCall>& calls) {
  std::vector<std::string> out;
  for (const auto& c : calls) {
    std::string entry = c.object;
    entry += '.';
    entry += c.member;
    entry += c.kind == CallKind::method ? " method(" : c.kind == CallKind::propertyGet ? " get(" : " put(";
    for (std::size_t i = 0; i < c.args.size(); ++i) {
      if (i > 0) entry += ',';
      entry += host::describe(c.args[i]);
    }
    entry += ')';
    out.push_back(entry);
  }
  return out;
}

// The whole conversation with the host, in order: formats through column selections (the
// `columns` kind following excel8Calls), the headings A3, B2, B3, C2, the rows, the slot
// columns from the bottom up, and screen updating around it all; `Cells` is always a get.
TEST(ExportToSheet, MakesTheHostCallsInTheAddInsOrder) {
  for (const bool excel8 : {false, true}) {
    SCOPED_TRACE(excel8 ? "version 8" : "version 9");
    FakeHost fake(excel8 ? "8.0" : "9.0");
    SeriesSlots slots;
    slots.add(Slot::OBSY, 1, 0.5);
    slots.add(Slot::OBSY, 2, 0.75);
    slots.add(Slot::XMA1, 2, 9.0);
    const std::vector<double> xs{1, 2}, values{5, 6};
    std::vector<std::string> frontAt;
    exportToSheet({fake.application(), excel8}, xs, values, 1, exportedSlots(slots),
                  [&] { frontAt.push_back(std::to_string(fake.calls().size())); });
    const std::string columns = excel8 ? "Application.columns get(" : "Application.columns method(";
    const std::vector<std::string> expected{
        "Application.Worksheets method()",
        "Worksheets.Add method()",
        "Application.ScreenUpdating put(false)",
        columns + "\"A:A\")",
        "Range.Select method()",
        "Application.Selection method()",
        "Range.NumberFormat put(\"#####\")",
        columns + "\"B:F\")",
        "Range.Select method()",
        "Application.Selection method()",
        "Range.NumberFormat put(\"0.0000\")",
        "Application.Cells get(3,1)",
        "Cell.Value put(\"OBS#\")",
        "Application.Cells get(2,2)",
        "Cell.Value put(\"Actual\")",
        "Application.Cells get(3,2)",
        "Cell.Value put(\"OBSY\")",
        "Application.Cells get(2,3)",
        "Cell.Value put(\"Transf\")",
        "Application.Cells get(4,1)",
        "Cell.Value put(1)",
        "Application.Cells get(4,2)",
        "Cell.Value put(5)",
        "Application.Cells get(5,1)",
        "Cell.Value put(2)",
        "Application.Cells get(5,2)",
        "Cell.Value put(6)",
        "Application.Cells get(3,3)",
        "Cell.Value put(\"OBSY\")",
        "Application.Cells get(5,3)",
        "Cell.Value put(0.75)",
        "Application.Cells get(4,3)",
        "Cell.Value put(0.5)",
        "Application.Cells get(3,4)",
        "Cell.Value put(\"XMA1\")",
        "Application.Cells get(5,4)",
        "Cell.Value put(9)",
        "Application.ScreenUpdating put(true)",
    };
    EXPECT_EQ(trace(fake.calls()), expected);
    EXPECT_EQ(frontAt, (std::vector<std::string>{std::to_string(expected.size() - 1)}));
  }
}

TEST(ExportToSheet, OneColumnLoadWithoutDialog) {
  FakeHost fake;
  SeriesSlots slots;
  std::vector<double> xs, values;
  for (int i = 1; i <= 10; ++i) {
    xs.push_back(i);
    values.push_back(i * 2.5);
    slots.add(Slot::OBSY, i, i * 2.5);
  }
  const auto exported = exportedSlots(slots);
  bool broughtToFront = false;
  exportToSheet({fake.application(), false}, xs, values, 1, exported, [&] { broughtToFront = true; });
  EXPECT_TRUE(broughtToFront);
  const Written w = replay(fake.calls());
  EXPECT_EQ(w.columnFormats, (std::vector<std::string>{"#####", "0.0000"}));
  EXPECT_EQ(w.cells.at({3, 1}), Variant("OBS#"));
  EXPECT_EQ(w.cells.at({2, 2}), Variant("Actual"));
  EXPECT_EQ(w.cells.at({3, 2}), Variant("OBSY"));
  EXPECT_EQ(w.cells.at({2, 3}), Variant("Transf"));
  EXPECT_EQ(w.cells.at({3, 3}), Variant("OBSY"));
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(w.cells.at({i + 3, 1}), Variant(static_cast<double>(i)));
    EXPECT_EQ(w.cells.at({i + 3, 2}), Variant(i * 2.5));
    EXPECT_EQ(w.cells.at({i + 3, 3}), Variant(i * 2.5));
  }
  EXPECT_EQ(w.sequence.front(), "Worksheets");
  EXPECT_EQ(w.sequence.back(), "ScreenUpdating");
}

TEST(ExportToSheet, MovingAveragesAlignAtTheBottom) {
  FakeHost fake("8.0");
  SeriesSlots slots;
  std::vector<double> xs, values, ma1(100), ma2(100);
  for (int i = 1; i <= 100; ++i) {
    xs.push_back(40000 + i);
    values.push_back(i);
    slots.add(Slot::OBSY, 40000 + i, i);
    ma1[i - 1] = 1000 + i;
    ma2[i - 1] = 2000 + i;
  }
  plotMovingAverages(slots, ma1, ma2, 100, 10, 30);
  exportToSheet({fake.application(), true}, xs, values, 2, exportedSlots(slots));
  const Written w = replay(fake.calls());
  EXPECT_EQ(w.columnFormats.front(), "mm/dd/yy");
  EXPECT_EQ(w.cells.at({3, 1}), Variant("Date"));
  EXPECT_EQ(w.cells.at({3, 4}), Variant("XMA1"));
  EXPECT_EQ(w.cells.at({3, 5}), Variant("XMA2"));
  EXPECT_FALSE(w.cells.contains({12, 4}));
  EXPECT_EQ(w.cells.at({13, 4}), Variant(1010.0));
  EXPECT_EQ(w.cells.at({103, 4}), Variant(1100.0));
  EXPECT_FALSE(w.cells.contains({32, 5}));
  EXPECT_EQ(w.cells.at({33, 5}), Variant(2030.0));
  EXPECT_FALSE(w.cells.contains({3, 6}));
  for (const auto& c : fake.calls()) {
    if (c.object == "Application" && (c.member == "columns" || c.member == "Cells")) {
      EXPECT_EQ(c.kind, CallKind::propertyGet);
    }
  }
}

TEST(ExportToSheet, FailingCallStopsWithScreenUpdatingOff) {
  FakeHost fake;
  fake.answers().failingMember = "value";
  SeriesSlots slots;
  slots.add(Slot::OBSY, 1, 1);
  slots.add(Slot::OBSY, 2, 2);
  const std::vector<double> xs{1, 2}, values{1, 2};
  EXPECT_THROW(exportToSheet({fake.application(), false}, xs, values, 1, exportedSlots(slots)), host::HostError);
  std::size_t screenCalls = 0;
  for (const auto& c : fake.calls()) screenCalls += c.member == "ScreenUpdating";
  EXPECT_EQ(screenCalls, 1u);
}

// The export of a workspace, as the chart window's "On Sheet" and the batch tool's --export make it:
// a host failing at any call leaves screen updating on again and the failure thrown; a series
// longer than a sheet is refused before the first host call.
TEST(ExportWorkspaceToSheet, ScreenBackOnAfterAFailureAndTooLongASeriesRefused) {
  Workspace w;
  w.nobs = 3;
  w.columnCount = 1;
  w.values = RealVector(3);
  for (int i = 1; i <= 3; ++i) {
    w.values[i] = 10.0 * i;
    w.slots.add(Slot::OBSY, i, 10.0 * i);
  }
  w.slots.add(Slot::XMA1, 3, 20.0);
  FakeHost whole;
  exportWorkspaceToSheet({whole.application(), false}, w);
  const std::size_t total = whole.calls().size();
  EXPECT_EQ(replay(whole.calls()).cells.at({6, 4}), Variant(20.0));
  for (std::size_t k = 0; k + 1 < total; ++k) {
    SCOPED_TRACE(k);
    FakeHost fake;
    fake.answers().failingCall = k;
    EXPECT_THROW(exportWorkspaceToSheet({fake.application(), false}, w), host::HostError);
    ASSERT_EQ(fake.calls().size(), k + 2);
    EXPECT_EQ(trace(fake.calls()).back(), "Application.ScreenUpdating put(true)");
  }

  w.nobs = exportRowLimit + 1;
  FakeHost fake;
  try {
    exportWorkspaceToSheet({fake.application(), false}, w);
    ADD_FAILURE() << "not refused";
  } catch (const Refusal& e) {
    EXPECT_STREQ(e.what(), "The series has 1048574 rows: a sheet holds at most 1048573 below the three heading rows.");
  }
  EXPECT_TRUE(fake.calls().empty());
}

TEST(ChartPlots, IndicatorAndTransformSlots) {
  SeriesSlots slots;
  for (int i = 1; i <= 5; ++i) slots.add(Slot::OBSY, 100 + i, i);
  slots.add(Slot::XMACD, 1, 1);
  const std::vector<double> rsi{0, 0, 50, 60, 70};
  plotRsi(slots, rsi, 5, 3, 70, 30);
  EXPECT_TRUE(slots.points(Slot::XMACD).empty());
  EXPECT_EQ(slots.points(Slot::XRSI), (std::vector<SlotPoint>{{103, 50}, {104, 60}, {105, 70}}));
  EXPECT_EQ(slots.points(Slot::XRSILOW).front(), (SlotPoint{101, 70}));
  EXPECT_EQ(slots.points(Slot::XRSIHIGH).size(), 5u);

  const std::vector<double> line{0, 1, 2, 3, 4}, env{0, 5, 6, 7, 8};
  plotMacd(slots, line, env, 5);
  EXPECT_TRUE(slots.points(Slot::XRSI).empty());
  EXPECT_EQ(slots.points(Slot::XMACD).size(), 4u);
  EXPECT_EQ(slots.points(Slot::XMACDSIG).front(), (SlotPoint{102, 5}));

  const std::vector<double> out{9, 8, 7, 6, 5}, dates{1, 2, 3, 4, 5};
  plotTransformed(slots, out, dates, 5, 1);
  EXPECT_EQ(slots.points(Slot::OBSY).front(), (SlotPoint{1, 9}));
  EXPECT_EQ(slots.points(Slot::XMACD).size(), 4u);  // the other indicator slots are kept
  std::vector<double> work(5);
  copyPlottedSeries(slots, work);
  EXPECT_EQ(work, out);
}

}  // namespace
}  // namespace orlenta::app
