#include "app/load_selection.hpp"

#include <gtest/gtest.h>

#include "host/testing/fake_host.hpp"

namespace orlenta::app {
namespace {

using host::CallKind;
using host::Variant;
using host::testing::FakeHost;

host::HostApplication attachTo(const FakeHost& fake, bool excel8) { return {fake.application(), excel8}; }

TEST(LoadSelection, OneColumnReadsValuesWithMethodForm) {
  FakeHost fake("9.0");
  fake.answers().selectionRows = 5;
  fake.answers().selectionColumns = 1;
  fake.answers().cellValue = [](std::int32_t row, std::int32_t) { return Variant(row * 1.5); };
  const auto loaded = loadSelection(attachTo(fake, false));
  ASSERT_TRUE(loaded.complete());
  EXPECT_EQ(loaded.shape.nobs, 5);
  EXPECT_EQ(loaded.shape.columnCount, 1);
  EXPECT_EQ(loaded.rows.values, (std::vector<double>{1.5, 3.0, 4.5, 6.0, 7.5}));
  EXPECT_TRUE(loaded.rows.dates.empty());
  EXPECT_EQ(loaded.rows.rowsRead, 5);
  for (const auto& call : fake.calls()) {
    if (call.member == "Cells") {
      EXPECT_EQ(call.kind, CallKind::method);
      EXPECT_EQ(call.args[1], Variant(std::int32_t{1}));
    }
  }
}

TEST(LoadSelection, ThreeColumnsUseFirstTwoWithGetFormUnderVersion8) {
  FakeHost fake("8.0");
  fake.answers().selectionRows = 3;
  fake.answers().selectionColumns = 3;
  const auto loaded = loadSelection(attachTo(fake, true));
  ASSERT_TRUE(loaded.complete());
  EXPECT_EQ(loaded.rows.dates, (std::vector<double>{11, 21, 31}));
  EXPECT_EQ(loaded.rows.values, (std::vector<double>{12, 22, 32}));
  std::size_t cellCalls = 0;
  for (const auto& call : fake.calls()) {
    if (call.member != "Cells") continue;
    ++cellCalls;
    EXPECT_EQ(call.kind, CallKind::propertyGet);
    EXPECT_NE(call.args[1], Variant(std::int32_t{3}));
  }
  EXPECT_EQ(cellCalls, 6u);
}

// Start's reading: the selection, its row count, its column count, then row by row the date
// cell before the value cell.
TEST(LoadSelection, ReadsTheShapeThenEachRowDateFirst) {
  FakeHost fake;
  fake.answers().selectionRows = 2;
  fake.answers().selectionColumns = 2;
  ASSERT_TRUE(loadSelection(attachTo(fake, false)).complete());
  std::vector<std::string> calls;
  for (const auto& c : fake.calls()) {
    std::string entry = c.object;
    entry += '.';
    entry += c.member;
    for (const auto& a : c.args) {
      entry += ' ';
      entry += host::describe(a);
    }
    calls.push_back(entry);
  }
  const std::vector<std::string> expected{"Application.Selection",
                                          "Range.Rows",
                                          "Rows.Count",
                                          "Range.Columns",
                                          "Columns.Count",
                                          "Range.Cells 1 1",
                                          "Cell.Value",
                                          "Range.Cells 1 2",
                                          "Cell.Value",
                                          "Range.Cells 2 1",
                                          "Cell.Value",
                                          "Range.Cells 2 2",
                                          "Cell.Value"};
  EXPECT_EQ(calls, expected);
}

TEST(LoadSelection, FewerThanTwoRowsReadsNothing) {
  FakeHost fake;
  fake.answers().selectionRows = 1;
  const auto loaded = loadSelection(attachTo(fake, false));
  EXPECT_EQ(loaded.message, std::string(arima::noSeriesMessage));
  EXPECT_EQ(loaded.shape.nobs, 1);
  EXPECT_TRUE(loaded.rows.values.empty());
  for (const auto& call : fake.calls()) EXPECT_NE(call.member, "Cells");
}

TEST(LoadSelection, TextCellKeepsRowsReadBefore) {
  FakeHost fake;
  fake.answers().selectionRows = 10;
  fake.answers().selectionColumns = 2;
  fake.answers().cellValue = [](std::int32_t row, std::int32_t column) {
    if (row == 3 && column == 2) return Variant("abc");
    if (row == 4) return Variant("7.25");  // numeric text reads as a number (never reached)
    return Variant(row * 10.0 + column);
  };
  const auto loaded = loadSelection(attachTo(fake, false));
  ASSERT_FALSE(loaded.complete());
  EXPECT_EQ(*loaded.message, loadFailureMessage);
  EXPECT_EQ(loaded.shape.nobs, 10);
  EXPECT_EQ(loaded.rows.rowsRead, 2);
  EXPECT_EQ(loaded.rows.failedRow, 3);
  EXPECT_EQ(loaded.rows.values, (std::vector<double>{12, 22, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(loaded.rows.dates[2], 31);  // the date of the failing row was read before its value
  EXPECT_NE(loaded.rows.hostError.find("not a number"), std::string::npos);
}

TEST(LoadSelection, EmptyAndNumericTextCells) {
  FakeHost fake;
  fake.answers().selectionRows = 3;
  fake.answers().selectionColumns = 1;
  fake.answers().cellValue = [](std::int32_t row, std::int32_t) {
    if (row == 1) return Variant();
    if (row == 2) return Variant(" 7.25 ");
    return Variant(std::int32_t{4});
  };
  const auto loaded = loadSelection(attachTo(fake, false));
  ASSERT_TRUE(loaded.complete());
  EXPECT_EQ(loaded.rows.values, (std::vector<double>{0.0, 7.25, 4.0}));
}

}  // namespace
}  // namespace orlenta::app
