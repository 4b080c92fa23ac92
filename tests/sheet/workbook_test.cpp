#include "sheet/workbook.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace orlenta::sheet {
namespace {

TEST(Sheet, StoresEveryKindAndKeepsFormats) {
  Sheet s("Data");
  s.setCell({1, 1}, Cell::ofNumber(2.5, "0.00"));
  s.setCell({2, 1}, Cell::ofText("abc"));
  s.setCell({3, 2}, Cell::ofBoolean(true));
  s.setCell({2000, 3}, Cell::ofError("#N/A"));
  EXPECT_EQ(s.cell({1, 1}).kind, CellKind::number);
  EXPECT_EQ(s.cell({1, 1}).number, 2.5);
  EXPECT_EQ(s.cell({1, 1}).numberFormat, "0.00");
  EXPECT_EQ(s.cell({2, 1}).text, "abc");
  EXPECT_EQ(s.cell({3, 2}).number, 1.0);
  EXPECT_EQ(s.cell({2000, 3}).kind, CellKind::error);
  EXPECT_EQ(s.cell({2000, 3}).text, "#N/A");
  EXPECT_EQ(s.cell({5, 5}).kind, CellKind::empty);

  s.setValue({1, 1}, Cell::ofText("x"));  // keeps the format
  EXPECT_EQ(s.cell({1, 1}).numberFormat, "0.00");
  EXPECT_EQ(s.cell({1, 1}).text, "x");
  s.setValue({2, 1}, Cell::ofNumber(7));  // text slot released
  EXPECT_EQ(s.view({2, 1}).text, "");
  s.setValue({3, 1}, Cell::ofText("reused"));
  EXPECT_EQ(s.cell({3, 1}).text, "reused");
  EXPECT_EQ(s.cell({1, 1}).text, "x");
}

TEST(Sheet, RejectsReferencesOutsideTheSheet) {
  Sheet s("S");
  EXPECT_THROW(s.cell({0, 1}), std::out_of_range);
  EXPECT_THROW(s.setCell({maxRows + 1, 1}, Cell::ofNumber(1)), std::out_of_range);
  EXPECT_THROW(s.setColumnFormat(maxColumns + 1, "0"), std::out_of_range);
  s.setCell({maxRows, maxColumns}, Cell::ofNumber(3));
  EXPECT_EQ(s.cell({maxRows, maxColumns}).number, 3.0);
}

TEST(Sheet, ColumnFormatAppliesToPresentAndFutureCells) {
  Sheet s("S");
  s.setCell({1, 2}, Cell::ofNumber(1, "0.0"));
  s.setColumnFormat(2, "yyyy-mm-dd");
  EXPECT_EQ(s.cell({1, 2}).numberFormat, "yyyy-mm-dd");
  s.setValue({50, 2}, Cell::ofNumber(40000));
  EXPECT_EQ(s.cell({50, 2}).numberFormat, "yyyy-mm-dd");
  EXPECT_EQ(s.cell({50, 3}).numberFormat, "");
  EXPECT_EQ(s.columnFormat(2), "yyyy-mm-dd");
  s.setNumberFormat({50, 2}, "0");  // a cell's own format wins
  EXPECT_EQ(s.cell({50, 2}).numberFormat, "0");
}

TEST(Sheet, UsedRangeAndRowMajorVisit) {
  Sheet s("S");
  EXPECT_FALSE(s.usedRange());
  s.setNumberFormat({1, 1}, "0");  // formatted but empty: not used
  s.setCell({3, 4}, Cell::ofNumber(1));
  s.setCell({1500, 2}, Cell::ofText("t"));
  s.setCell({2, 6}, Cell::ofNumber(2));
  const auto used = s.usedRange();
  ASSERT_TRUE(used);
  EXPECT_EQ(used->topLeft, (CellRef{2, 2}));
  EXPECT_EQ(used->bottomRight, (CellRef{1500, 6}));

  std::vector<CellRef> order;
  s.forEachCell([&](CellRef at, const Cell&) { order.push_back(at); });
  EXPECT_EQ(order, (std::vector<CellRef>{{1, 1}, {2, 6}, {3, 4}, {1500, 2}}));

  s.setCell({1500, 2}, Cell{});  // an empty cell without format removes the entry
  EXPECT_EQ(s.usedRange()->bottomRight, (CellRef{3, 6}));
}

TEST(Sheet, VisitSkipsColumnsWithoutCellsInABlock) {
  Sheet s("S");
  for (std::int32_t r = 1; r <= 3000; ++r) s.setCell({r, 1}, Cell::ofNumber(r));
  s.setCell({2, maxColumns}, Cell::ofText("far"));
  std::size_t visited = 0;
  CellRef last{};
  s.forEachCell([&](CellRef at, const Cell&) {
    ++visited;
    last = at;
  });
  EXPECT_EQ(visited, 3001u);
  EXPECT_EQ(last, (CellRef{3000, 1}));
}

TEST(Workbook, SelectionMustLieOnTheSheet) {
  Workbook wb;
  wb.select(Range{{5, 2}, {9, 6}, true});
  EXPECT_EQ(wb.selection().topLeft, (CellRef{1, 2}));
  EXPECT_EQ(wb.selection().rowCount(), maxRows);
  EXPECT_THROW(wb.select(Range{{5, 2}, {4, 2}}), std::invalid_argument);
  EXPECT_THROW(wb.select(Range{{0, 1}, {4, 2}}), std::out_of_range);
}

TEST(Sheet, CopiesAreIndependent) {
  Sheet a("A");
  a.setCell({1, 1}, Cell::ofText("one"));
  const std::size_t oneBlock = a.storageBytes();
  a.setCell({2, 1}, Cell::ofNumber(2));  // same block
  EXPECT_EQ(a.storageBytes(), oneBlock);
  a.setCell({5000, 1}, Cell::ofNumber(3));  // far below: a block of its own
  EXPECT_GE(a.storageBytes() - oneBlock, 16u * 1024u);
  Sheet b = a;
  EXPECT_EQ(b.storageBytes(), a.storageBytes());
  b.setCell({1, 1}, Cell::ofText("two"));
  EXPECT_EQ(a.cell({1, 1}).text, "one");
  EXPECT_EQ(b.cell({1, 1}).text, "two");
}

TEST(Workbook, AddSheetNamesInsertsBeforeActiveAndActivates) {
  Workbook wb;
  ASSERT_EQ(wb.sheetCount(), 1u);
  EXPECT_EQ(wb.sheet(0).name(), "Sheet1");
  wb.select(Range{{2, 2}, {5, 3}});
  EXPECT_EQ(wb.addSheet(), 0u);
  EXPECT_EQ(wb.sheet(0).name(), "Sheet2");
  EXPECT_EQ(wb.sheet(1).name(), "Sheet1");
  EXPECT_EQ(wb.activeSheet().name(), "Sheet2");
  EXPECT_EQ(wb.selection().topLeft, (CellRef{1, 1}));
  wb.appendSheet("sheet3");
  EXPECT_EQ(wb.sheet(wb.addSheet()).name(), "Sheet4");
  EXPECT_EQ(wb.findSheet("SHEET3"), 3u);
  EXPECT_THROW(wb.appendSheet("SHEET1"), std::invalid_argument);
  EXPECT_THROW(wb.setActiveSheet(9), std::out_of_range);
}

TEST(Workbook, CopiesDeeplyAndHandlesSurviveInsertion) {
  Workbook wb;
  wb.sheet(0).setCell({1, 1}, Cell::ofNumber(1));
  const auto handle = wb.sheetHandle(0);
  wb.addSheet();  // inserted before: indices shift, the handle does not
  handle->setCell({2, 1}, Cell::ofNumber(2));
  EXPECT_EQ(wb.sheet(1).cell({2, 1}).number, 2.0);

  Workbook copy = wb;
  copy.sheet(1).setCell({1, 1}, Cell::ofNumber(9));
  EXPECT_EQ(wb.sheet(1).cell({1, 1}).number, 1.0);
  EXPECT_EQ(copy.activeSheet().name(), "Sheet2");
}

}  // namespace
}  // namespace orlenta::sheet

namespace orlenta::sheet {
namespace {

TEST(WorkbookChanges, TellTheListenerWhatChangedAndStayWithTheirWorkbook) {
  Workbook workbook;
  std::vector<WorkbookChange> heard;
  workbook.setChangeListener([&](WorkbookChange change) { heard.push_back(change); });
  workbook.addSheet();
  workbook.select(Range{{1, 1}, {2, 2}, false});
  workbook.setScreenUpdating(false);
  EXPECT_EQ(heard, (std::vector{WorkbookChange::sheets, WorkbookChange::activeSheet, WorkbookChange::selection,
                                WorkbookChange::screenUpdating}));

  heard.clear();
  Workbook copy(workbook);
  copy.addSheet();
  EXPECT_TRUE(heard.empty());
  workbook = copy;  // copy-assigning keeps the listener
  workbook.replaceContents(Workbook{});
  EXPECT_EQ(heard, std::vector{WorkbookChange::replaced});
  EXPECT_EQ(workbook.sheetCount(), 1u);
}

TEST(WorkbookChanges, SheetRevisionCountsEveryChange) {
  Sheet sheet("S");
  const auto start = sheet.revision();
  sheet.setCell({1, 1}, Cell::ofNumber(1));
  sheet.setValue({1, 1}, Cell::ofNumber(2));
  sheet.setNumberFormat({1, 1}, "0.00");
  sheet.setColumnFormat(2, "0%");
  sheet.rename("T");
  EXPECT_EQ(sheet.revision(), start + 5);
  sheet.setCell({5, 5}, Cell{});  // nothing stored, nothing changed
  EXPECT_EQ(sheet.revision(), start + 5);
}

}  // namespace
}  // namespace orlenta::sheet
