// "On Sheet" through the bridge into Calc: the layout read back through UNO and from the saved
// document, a new active sheet, column formats, dates under another NullDate, and the
// controllers unlocked after a failing call.
#include <gtest/gtest.h>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/util/Date.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/util/XProtectable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include "app/export_to_sheet.hpp"
#include "app/indicator_graphs.hpp"
#include "app/workspace.hpp"
#include "sheet/io/workbook_file.hpp"
#include "tests/calc/calc_office.hpp"

namespace orlenta::calc::testing {
namespace {

using css::uno::UNO_QUERY_THROW;

// 100 rows of dates and prices, loaded and given the 10- and 30-point moving averages.
class CalcExportTest : public CalcTest {
 protected:
  app::Workspace loadWithMovingAverages() {
    std::vector<std::vector<Value>> rows;
    for (int i = 0; i < 100; ++i) rows.push_back({45000.0 + i, 50.0 + (i % 7) * 1.5 + i * 0.1});
    fill("A1", rows);
    select("A1:B100");
    RecordingMessageSink messages;
    app::Workspace workspace = app::loadWorkspace(*host_, messages);
    app::graphMovingAverages(workspace, {10, 30}, messages, {});
    return workspace;
  }
  void exportSheet(const app::Workspace& workspace) {
    const std::vector<double> horizontal = workspace.horizontal();
    const auto slots = app::exportedSlots(workspace.slots);
    app::exportToSheet(*host_, horizontal, workspace.values.span(), workspace.columnCount, slots);
  }
};

TEST_F(CalcExportTest, WritesTheLayoutOnANewActiveSheet) {
  const app::Workspace workspace = loadWithMovingAverages();
  exportSheet(workspace);

  const Reference<css::sheet::XSpreadsheet> out = activeSheet();
  EXPECT_EQ(Reference<css::sheet::XCellRangeAddressable>(out, UNO_QUERY_THROW)->getRangeAddress().Sheet, 0)
      << "the new sheet goes before the one that was active";
  EXPECT_EQ(document_->getSheets()->getElementNames().getLength(), 2);
  EXPECT_FALSE(model()->hasControllersLocked());

  EXPECT_EQ(text(out, "A3"), "Date");
  EXPECT_EQ(text(out, "B2"), "Actual");
  EXPECT_EQ(text(out, "B3"), "OBSY");
  EXPECT_EQ(text(out, "C2"), "Transf");
  EXPECT_EQ(text(out, "C3"), "OBSY");
  EXPECT_EQ(text(out, "D3"), "XMA1");
  EXPECT_EQ(text(out, "E3"), "XMA2");
  EXPECT_TRUE(empty(out, "F3"));
  for (int i = 1; i <= 100; ++i) {
    const std::string row = std::to_string(i + 3);
    ASSERT_EQ(number(out, "A" + row), 45000.0 + i - 1) << row;
    ASSERT_EQ(number(out, "B" + row), workspace.values[i]) << row;
    ASSERT_EQ(number(out, "C" + row), workspace.values[i]) << row;
  }
  // The averages aligned at the bottom: XMA1 from row 13, XMA2 from row 33.
  EXPECT_TRUE(empty(out, "D12"));
  EXPECT_FALSE(empty(out, "D13"));
  EXPECT_TRUE(empty(out, "E32"));
  EXPECT_FALSE(empty(out, "E33"));
  const auto& ma1 = workspace.slots.points(app::Slot::XMA1);
  EXPECT_DOUBLE_EQ(number(out, "D103"), ma1.back().y);
  EXPECT_DOUBLE_EQ(number(out, "D13"), ma1.front().y);

  EXPECT_EQ(formatCode(out, "A50"), "MM/DD/YY");
  EXPECT_EQ(formatCode(out, "B50"), "0.0000");
  EXPECT_EQ(formatCode(out, "F9"), "0.0000");
  EXPECT_EQ(formatCode(out, "G9"), "General");
  // The selection afterwards is columns B to F.
  EXPECT_EQ(host_->selection().address(), "$B:$F");
}

// The saved files hold the same sheet: read back with the embedded host's own readers.
TEST_F(CalcExportTest, TheSavedDocumentHoldsTheLayout) {
  const app::Workspace workspace = loadWithMovingAverages();
  exportSheet(workspace);
  for (const auto& [file, filter] :
       {std::pair{"export.ods", "calc8"}, std::pair{"export.xlsx", "Calc MS Excel 2007 XML"}}) {
    SCOPED_TRACE(file);
    const sheet::Workbook saved = sheet::openWorkbook(saveAs(file, filter));
    ASSERT_EQ(saved.sheetCount(), 2u);
    const sheet::Sheet& out = saved.sheet(0);
    EXPECT_EQ(out.view({3, 1}).text, "Date");
    EXPECT_EQ(out.view({2, 2}).text, "Actual");
    EXPECT_EQ(out.view({3, 4}).text, "XMA1");
    EXPECT_EQ(out.view({3, 5}).text, "XMA2");
    EXPECT_EQ(out.view({4, 1}).number, 45000.0);
    EXPECT_EQ(out.view({103, 2}).number, workspace.values[100]);
    EXPECT_EQ(out.view({12, 4}).kind, sheet::CellKind::empty);
    EXPECT_DOUBLE_EQ(out.view({103, 5}).number, workspace.slots.points(app::Slot::XMA2).back().y);
    // (The embedded host's ODS reader keeps no column default styles, so only XLSX shows them.)
    if (std::string(file).ends_with(".xlsx")) {
      EXPECT_EQ(out.view({50, 2}).numberFormat, "0.0000");
    }
  }
}

// Under a NullDate of 1 January 1904 the exported dates show the same days as the source.
TEST_F(CalcExportTest, ExportsDatesForTheDocumentsNullDate) {
  const Reference<css::util::XNumberFormatsSupplier> formats(document_, UNO_QUERY_THROW);
  formats->getNumberFormatSettings()->setPropertyValue("NullDate", css::uno::Any(css::util::Date(1, 1, 1904)));
  fill("A1", {{43538.0, 1.0}, {43539.0, 2.0}, {43540.0, 3.0}});
  Reference<css::beans::XPropertySet>(activeSheet()->getCellRangeByName("A1:A3"), UNO_QUERY_THROW)
      ->setPropertyValue("NumberFormat", css::uno::Any(application_->link()->formatKey("mm/dd/yy")));
  select("A1:B3");
  RecordingMessageSink messages;
  const app::Workspace workspace = app::loadWorkspace(*host_, messages);
  EXPECT_EQ(workspace.dates[1], 45000.0);
  exportSheet(workspace);
  const Reference<css::sheet::XSpreadsheet> out = activeSheet();
  EXPECT_EQ(number(out, "A4"), 43538.0);
  EXPECT_EQ(number(out, "A6"), 43540.0);
  EXPECT_EQ(number(out, "B6"), 3.0) << "plain numbers are not shifted";
}

// A call that fails in the middle of the export: the cells written before it are on the sheet
// and the document's controllers are unlocked.
TEST_F(CalcExportTest, AFailingCallLeavesTheControllersUnlocked) {
  const app::Workspace workspace = loadWithMovingAverages();
  // Row 50's cells are asked for outside the sheet, so the bridge itself fails there.
  class FailingRow final : public host::Dispatch {
   public:
    explicit FailingRow(host::DispatchPtr inner) : inner_(std::move(inner)) {}
    host::Variant invoke(std::string_view member, host::CallKind kind, std::span<const host::Variant> args) override {
      if (host::isMember(member, "cells") && args.size() == 2 && args[0] == host::Variant(std::int32_t{50})) {
        const std::array<host::Variant, 2> outside{host::Variant(std::int32_t{0}), args[1]};
        return inner_->invoke(member, kind, outside);
      }
      return inner_->invoke(member, kind, args);
    }

   private:
    host::DispatchPtr inner_;
  };
  const host::HostApplication failing(std::make_shared<FailingRow>(application_), false);
  const std::vector<double> horizontal = workspace.horizontal();
  const auto slots = app::exportedSlots(workspace.slots);
  EXPECT_THROW(app::exportToSheet(failing, horizontal, workspace.values.span(), workspace.columnCount, slots),
               host::HostError);
  EXPECT_FALSE(model()->hasControllersLocked());
  const Reference<css::sheet::XSpreadsheet> out = activeSheet();
  EXPECT_EQ(number(out, "B49"), workspace.values[46]);
  EXPECT_TRUE(empty(out, "A50"));
}

// A document whose structure is protected gets no new sheet: the export is refused before a
// cell is written, and the document keeps its one sheet, unchanged and unlocked.
TEST_F(CalcExportTest, AProtectedStructureRefusesTheNewSheetBeforeAnythingIsWritten) {
  const app::Workspace workspace = loadWithMovingAverages();
  const Reference<css::util::XProtectable> protectable(document_, UNO_QUERY_THROW);
  protectable->protect("");
  try {
    exportSheet(workspace);
    ADD_FAILURE() << "a sheet was added to a protected structure";
  } catch (const host::HostError& e) {
    EXPECT_NE(std::string(e.what()).find("The workbook's structure is protected"), std::string::npos) << e.what();
  }
  protectable->unprotect("");
  EXPECT_EQ(document_->getSheets()->getElementNames().getLength(), 1);
  EXPECT_EQ(number(activeSheet(), "A1"), 45000.0);
  EXPECT_TRUE(empty(activeSheet(), "C1"));
  EXPECT_FALSE(model()->hasControllersLocked());
}

// Screen updating is a lock of the controllers the bridge counts: set off twice, on once, and a
// lock someone else holds stays.
TEST_F(CalcTest, ScreenUpdatingLocksTheControllersOnce) {
  host_->setScreenUpdating(false);
  host_->setScreenUpdating(false);
  EXPECT_TRUE(model()->hasControllersLocked());
  host_->setScreenUpdating(true);
  EXPECT_FALSE(model()->hasControllersLocked());

  model()->lockControllers();
  host_->setScreenUpdating(false);
  host_->setScreenUpdating(true);
  EXPECT_TRUE(model()->hasControllersLocked());
  model()->unlockControllers();
  EXPECT_FALSE(model()->hasControllersLocked());

  host_->setScreenUpdating(false);
  EXPECT_THROW((void)host_->cells(0, 1), host::HostError);
  EXPECT_FALSE(model()->hasControllersLocked());
}

// Writes go in blocks but land as the calls said: the last write to a cell wins, and a read
// sees what was written before it.
TEST_F(CalcTest, QueuedWritesLandInCallOrder) {
  host_->cells(1, 1).setValue(1.0);
  host_->cells(2, 1).setValue("two");
  host_->cells(1, 1).setValue(std::int32_t{3});
  EXPECT_EQ(host_->cells(1, 1).value(), 3.0);
  EXPECT_EQ(text(activeSheet(), "A2"), "two");
  host_->cells(5, 3).setValue(2.5);
  application_->settle();
  EXPECT_EQ(number(activeSheet(), "C5"), 2.5);
}

TEST_F(CalcTest, AnswersTheApplicationsOtherMembers) {
  EXPECT_EQ(host_->version().substr(0, 4), "9.0 ");
  EXPECT_FALSE(host_->operatingSystem().empty());
  EXPECT_THROW(host_->run("Start"), host::HostError);
  int started = 0;
  application_->setStartMacro([&started] { ++started; });
  host_->run("start");
  EXPECT_EQ(started, 1);
  EXPECT_THROW(host_->run("Other"), host::HostError);
  EXPECT_EQ(host_->columns("B:F").address(), "$B:$F");
  EXPECT_THROW((void)host_->columns("nonsense"), host::HostError);
}

}  // namespace
}  // namespace orlenta::calc::testing
