#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "host/host_application.hpp"
#include "host/rot.hpp"
#include "sheet/a1_address.hpp"
#include "sheet/sheet_application.hpp"

namespace orlenta::sheet {
namespace {

using host::CallKind;
using host::HostApplication;
using host::HostError;
using host::Variant;

class EmbeddedHost : public ::testing::Test {
 protected:
  std::shared_ptr<Workbook> workbook = std::make_shared<Workbook>();
  std::shared_ptr<SheetApplication> application = std::make_shared<SheetApplication>(workbook);
  HostApplication host{application, false};

  Sheet& active() { return workbook->activeSheet(); }
};

TEST_F(EmbeddedHost, AttachesThroughTheTableWithTheMethodForms) {
  const host::rot::Registration registration("Excel.Application", application);
  const HostApplication attached = HostApplication::attach();
  EXPECT_FALSE(attached.excel8Calls());
  EXPECT_EQ(attached.version(), "9.0 " + SheetApplication::defaultHostName());
  EXPECT_EQ(attached.version().rfind("9.0 Orlenta Sheet ", 0), 0u);
  utsname names{};
  ASSERT_EQ(uname(&names), 0);
  EXPECT_EQ(attached.operatingSystem(), std::string(names.sysname) + " " + names.release + " " + names.machine);
}

TEST_F(EmbeddedHost, ValueReadRules) {
  struct Case {
    Cell cell;
    std::optional<double> expected;  // nullopt: the read fails
  };
  const std::vector<Case> cases = {
      {Cell::ofNumber(12.25), 12.25},
      {Cell::ofNumber(36526.5, "mm/dd/yy"), 36526.5},  // a date reads as its day serial
      {Cell{}, 0.0},
      {Cell::ofText("3.5"), 3.5},
      {Cell::ofText(" -2e3 "), -2000.0},
      {Cell::ofText("abc"), std::nullopt},
      {Cell::ofText(""), std::nullopt},
      {Cell::ofText("nan"), std::nullopt},
      {Cell::ofText("inf"), std::nullopt},
      {Cell::ofText("1e999"), std::nullopt},
      {Cell::ofBoolean(true), std::nullopt},
      {Cell::ofError("#DIV/0!"), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell.text + " kind " + std::to_string(static_cast<int>(c.cell.kind)));
    active().setCell({4, 3}, c.cell);
    if (c.expected) {
      EXPECT_EQ(host.cells(4, 3).value(), *c.expected);
    } else {
      EXPECT_THROW((void)host.cells(4, 3).value(), HostError);
    }
  }
  active().setCell({4, 3}, Cell::ofText("abc"));
  try {
    (void)host.cells(4, 3).value();
    FAIL() << "text read as a number";
  } catch (const HostError& e) {
    EXPECT_STREQ(e.what(), "Type mismatch: cell $C$4 holds the text \"abc\", which is not a number");
  }
}

TEST_F(EmbeddedHost, ValueWriteKeepsTypesAndFormats) {
  active().setNumberFormat({1, 1}, "0.00");
  host.cells(1, 1).setValue(2.5);
  host.cells(2, 1).setValue(std::int32_t{-7});
  host.cells(3, 1).setValue("Actual");
  host.cells(4, 1).setValue(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(active().cell({1, 1}).number, 2.5);
  EXPECT_EQ(active().cell({1, 1}).numberFormat, "0.00");
  EXPECT_EQ(active().cell({2, 1}).number, -7.0);
  EXPECT_EQ(active().cell({3, 1}).kind, CellKind::text);
  EXPECT_EQ(active().cell({3, 1}).text, "Actual");
  EXPECT_EQ(active().cell({4, 1}).kind, CellKind::error);  // no non-finite number is stored
  EXPECT_EQ(active().cell({4, 1}).text, "#NUM!");
  host.cells(5, 5).setNumberFormat("####");
  EXPECT_EQ(active().cell({5, 5}).numberFormat, "####");
  EXPECT_THROW(host.cells(0, 1), HostError);
  EXPECT_THROW(host.cells(1, maxColumns + 1), HostError);
}

TEST_F(EmbeddedHost, SelectionCountsCellsAndAddress) {
  workbook->select(Range{{3, 2}, {102, 4}});
  for (int r = 1; r <= 100; ++r) active().setCell({r + 2, 3}, Cell::ofNumber(r));
  const auto selection = host.selection();
  EXPECT_EQ(selection.rowCount(), 100);
  EXPECT_EQ(selection.columnCount(), 3);
  EXPECT_EQ(selection.cells(1, 2).value(), 1.0);  // C3: relative to the top-left cell B3
  EXPECT_EQ(selection.cells(100, 2).value(), 100.0);
  EXPECT_EQ(selection.address(), "$B$3:$D$102");

  workbook->select(Range{{1, 1}, {1, 1}});
  EXPECT_EQ(selection.address(), "$B$3:$D$102");  // a range keeps its cells
  EXPECT_EQ(host.selection().rowCount(), 1);
}

TEST(A1Address, Forms) {
  EXPECT_EQ(absoluteAddress({{1, 1}, {100, 2}}), "$A$1:$B$100");
  EXPECT_EQ(absoluteAddress({{7, 3}, {7, 3}}), "$C$7");
  EXPECT_EQ(absoluteAddress({{1, 2}, {maxRows, 6}, true}), "$B:$F");
  EXPECT_EQ(absoluteAddress({{1, 1}, {maxRows, 1}, true}), "$A:$A");
  EXPECT_EQ(absoluteAddress({{1048576, 16384}, {1048576, 16384}}), "$XFD$1048576");
  EXPECT_EQ(columnLetters(26), "Z");
  EXPECT_EQ(columnLetters(27), "AA");
  EXPECT_EQ(columnLetters(702), "ZZ");
  EXPECT_EQ(columnLetters(703), "AAA");
  EXPECT_EQ(parseColumnSpan("b:f"), (std::pair{2, 6}));
  EXPECT_EQ(parseColumnSpan("$F:$B"), (std::pair{2, 6}));
  EXPECT_EQ(parseColumnSpan("XFD"), (std::pair{16384, 16384}));
  EXPECT_FALSE(parseColumnSpan("XFE"));
  EXPECT_FALSE(parseColumnSpan("A1:B2"));
  EXPECT_FALSE(parseColumnSpan(""));
  EXPECT_FALSE(parseColumnSpan("A:"));
}

// Typed ranges: corners in either order, dollars, one cell, whole columns; nothing beyond the sheet.
TEST(A1Address, TypedRanges) {
  struct Case {
    const char* text;
    std::optional<Range> range;
  };
  const Case cases[] = {
      {"A2:B145", Range{{2, 1}, {145, 2}, false}},
      {"$b$145:$a$2", Range{{2, 1}, {145, 2}, false}},
      {"C7", Range{{7, 3}, {7, 3}, false}},
      {"A$7", Range{{7, 1}, {7, 1}, false}},
      {"$A:$B", Range{{1, 1}, {maxRows, 2}, true}},
      {"XFD1048576", Range{{maxRows, maxColumns}, {maxRows, maxColumns}, false}},
      {"XFE1", std::nullopt},
      {"A1048577", std::nullopt},
      {"A0", std::nullopt},
      {"A1:B", std::nullopt},
      {"1:2", std::nullopt},
      {"A1:B2:C3", std::nullopt},
      {"$$A1", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = parseRangeAddress(c.text);
    ASSERT_EQ(got.has_value(), c.range.has_value()) << c.text;
    if (got) {
      EXPECT_EQ(got->topLeft, c.range->topLeft) << c.text;
      EXPECT_EQ(got->bottomRight, c.range->bottomRight) << c.text;
      EXPECT_EQ(got->wholeColumns, c.range->wholeColumns) << c.text;
    }
  }
  for (const auto& [text, sheet, range] : std::vector<std::tuple<std::string, std::optional<std::string>, std::string>>{
           {"A2:B145", std::nullopt, "A2:B145"},
           {"Sheet1!A2:B145", "Sheet1", "A2:B145"},
           {"'My data'!$A$2", "My data", "$A$2"},
           {"'a!b'!C1", "a!b", "C1"},
           {"!A1", "", "A1"}}) {
    const SheetRangeText parts = splitSheetName(text);
    EXPECT_EQ(parts.sheet, sheet) << text;
    EXPECT_EQ(parts.range, range) << text;
  }
  // File references take no dollars; huge ones are capped, not overflowed.
  EXPECT_FALSE(readCellReference("$A$1", false));
  EXPECT_EQ(readCellReference("ZZZZZZZZZZZZ99999999999999", false)->column, std::int64_t{1} << 40);
}

TEST_F(EmbeddedHost, ColumnSelectionAndFormatsApplyToPresentAndFutureCells) {
  active().setCell({2, 3}, Cell::ofNumber(1, "0"));
  host.columns("B:F").select();
  const auto selected = host.selection();
  EXPECT_EQ(selected.address(), "$B:$F");
  EXPECT_EQ(selected.rowCount(), maxRows);
  EXPECT_EQ(selected.columnCount(), 5);
  selected.setNumberFormat("0.0000");
  EXPECT_EQ(active().cell({2, 3}).numberFormat, "0.0000");
  host.cells(500, 6).setValue(3.25);
  EXPECT_EQ(active().cell({500, 6}).numberFormat, "0.0000");
  EXPECT_EQ(active().cell({500, 7}).numberFormat, "");
  EXPECT_EQ(selected.cells(4, 1).value(), 0.0);  // B4, empty

  workbook->select(Range{{1, 8}, {maxRows, maxColumns}});  // every row: formats whole columns
  host.selection().setNumberFormat("@");
  EXPECT_EQ(active().columnFormat(maxColumns), "@");
  EXPECT_EQ(active().cell({7, 8}).numberFormat, "@");

  const HostApplication excel8(application, true);  // property-get forms are accepted too
  excel8.columns("A:A").select();
  EXPECT_EQ(excel8.selection().address(), "$A:$A");
  active().setCell({9, 1}, Cell::ofNumber(5));
  EXPECT_EQ(excel8.selection().cells(9, 1).value(), 5.0);
  EXPECT_THROW(host.columns("A1"), HostError);
}

TEST_F(EmbeddedHost, WorksheetsAddNamesInsertsAndActivates) {
  host.cells(1, 1).setValue("old");
  const auto oldSelection = host.selection();
  host.addWorksheet();
  ASSERT_EQ(workbook->sheetCount(), 2u);
  EXPECT_EQ(active().name(), "Sheet2");
  EXPECT_EQ(workbook->sheet(1).name(), "Sheet1");
  host.cells(1, 1).setValue("new");
  EXPECT_EQ(workbook->sheet(1).cell({1, 1}).text, "old");
  EXPECT_EQ(active().cell({1, 1}).text, "new");
  host.addWorksheet();
  EXPECT_EQ(active().name(), "Sheet3");
  EXPECT_THROW(oldSelection.select(), HostError);  // not on the active sheet
}

TEST_F(EmbeddedHost, RunStartsOnlyTheRegisteredStartMacro) {
  EXPECT_THROW(host.run("Start"), HostError);  // nothing registered yet
  int runs = 0;
  application->setStartMacro([&] {
    ++runs;
    EXPECT_THROW(host.run("Start"), HostError);  // no re-entry
  });
  host.run("Start");
  host.run("START");
  EXPECT_EQ(runs, 2);
  for (const char* other : {"Start2", "Auto_Open", "", "system"}) {
    EXPECT_THROW(host.run(other), HostError) << other;
  }
  EXPECT_EQ(runs, 2);
}

TEST_F(EmbeddedHost, NamesIgnoreCaseAndKindsAreChecked) {
  const std::array<Variant, 2> at{std::int32_t{2}, 3.0};
  const auto cell = application->invoke("cElLs", CallKind::propertyGet, at).asObject();
  const std::array<Variant, 1> value{Variant("4.5")};
  cell->invoke("VALUE", CallKind::propertyPut, value);
  EXPECT_EQ(cell->invoke("value", CallKind::method, {}), Variant(4.5));
  EXPECT_EQ(application->invoke("VERSION", CallKind::propertyGet, {}).asText(), host.version());
  EXPECT_THROW(application->invoke("Version", CallKind::propertyPut, value), HostError);
  EXPECT_THROW(application->invoke("Quit", CallKind::method, {}), HostError);
  EXPECT_THROW(cell->invoke("Value", CallKind::method, value), HostError);

  host.setScreenUpdating(false);
  EXPECT_FALSE(workbook->screenUpdating());
  host.setScreenUpdating(true);
  EXPECT_TRUE(workbook->screenUpdating());
}

}  // namespace
}  // namespace orlenta::sheet
