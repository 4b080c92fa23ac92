// The real add-in on a Calc document with every call through the bridge failing in turn: Start,
// "On Sheet", GRAPH and "On Sheet", the Box-Jenkins window's three "Results to Excel" and Plot
// Selection. After each: a message naming the failed member, the view unlocked, the data sheet
// unchanged, and the same command succeeding.
#include <gtest/gtest.h>

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "calc/launcher/calc_session.hpp"
#include "calc/launcher/launcher_window.hpp"
#include "calc/uno_text.hpp"
#include "host/loader/addin.hpp"
#include "host/rot.hpp"
#include "tests/calc/calc_office.hpp"
#include "tests/host_faults.hpp"

namespace orlenta::calc::launcher {
namespace {

namespace css = com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;
using test_support::FaultCase;
using test_support::whenModal;

using test_support::boxJenkinsResults;
using test_support::child;

class AddinFaultsOnCalc : public testing::OfficeFolderTest {};

TEST_F(AddinFaultsOnCalc, EveryBridgeCallOfEveryCommandFailsCleanly) {
  const auto messages = std::make_shared<ui::RecordingMessageService>();
  const ui::ScopedMessageService scope(messages);
  SessionOptions reach;
  reach.pipeName = office_->pipeName();
  reach.hidden = true;
  CalcSession session(reach);
  CalcApplication& application = session.application();
  const Reference<css::sheet::XSpreadsheetDocument> document = session.document();
  const Reference<css::container::XIndexAccess> sheets(document->getSheets(), UNO_QUERY_THROW);
  const Reference<css::sheet::XSpreadsheet> data(sheets->getByIndex(0), UNO_QUERY_THROW);
  Reference<css::container::XNamed>(data, UNO_QUERY_THROW)->setName("Data");
  const int rows = 30;
  css::uno::Sequence<css::uno::Sequence<css::uno::Any>> values(rows);
  for (int r = 0; r < rows; ++r) {
    const css::uno::Any row[] = {css::uno::Any(44000.0 + 31 * r), css::uno::Any(100.0 + (r % 12) * 3.5 + r * 0.75)};
    values.getArray()[r] = css::uno::Sequence<css::uno::Any>(row, 2);
  }
  const Reference<css::sheet::XCellRangeData> dataRange(data->getCellRangeByPosition(0, 0, 1, rows - 1),
                                                        UNO_QUERY_THROW);
  dataRange->setDataArray(values);

  sheet::desktop::Addin addin;
  LauncherWindow window(addin, session.title(), session.shown());
  application.setStartMacro([&window] { window.runStart(); });
  const auto plan = std::make_shared<test_support::FaultPlan>();
  const auto faulty =
      std::make_shared<test_support::FaultInjectingDispatch>(host::rot::findObject("Excel.Application"), plan);
  host::rot::registerObject("Excel.Application", faulty);
  ASSERT_TRUE(addin.load(ORLENTA_ADDIN, true)) << addin.problem();

  // Every command ends as a macro does: queued writes sent, the view's lock released.
  const auto settled = [&application](bool done) {
    application.settle();
    return done;
  };
  const auto select = [&session] { session.select("Data!A1:B30"); };
  const auto started = [&addin, &application, select] {
    select();
    ASSERT_TRUE(addin.start());
    application.settle();
  };
  const std::vector<FaultCase> cases{
      {"Start", select, [&] { return settled(addin.start()); }, "Pease Select 1 or 2 Columns"},
      {"On Sheet", started, [&] { return settled(addin.runMenu("Action/On Sheet")); }},
      {"GRAPH and On Sheet", started,
       [&] {
         whenModal([](QWidget& d) {
           if (auto* b = child<QAbstractButton>(d, "BitBtn1")) b->click();
         });
         return settled(addin.runMenu("Indicators/MovAvg") && addin.runMenu("Action/On Sheet"));
       }},
      {"Results to Excel: identification", started,
       [&] { return settled(boxJenkinsResults(addin, "Identification1", nullptr)); }},
      {"Results to Excel: estimation", started,
       [&] { return settled(boxJenkinsResults(addin, "Estimation1", nullptr)); }},
      {"Results to Excel: forecast", started, [&] { return settled(boxJenkinsResults(addin, "Forecast1", "(1)")); }, "",
       3},
      {"Plot Selection", started, [&] { return settled(addin.runMenu("Plot Selection")); },
       "Pease Select 1 or 2 Columns"},
  };
  const test_support::FaultHost host{
      [&] {
        application.settle();
        // Back to the data sheet alone.
        const css::uno::Sequence<rtl::OUString> names = document->getSheets()->getElementNames();
        for (const rtl::OUString& name : names) {
          if (name != "Data") document->getSheets()->removeByName(name);
        }
        session.select("Data!A1:B30");
      },
      [&] { return !Reference<css::frame::XModel>(document, UNO_QUERY_THROW)->hasControllersLocked(); },
      [&] {
        std::ostringstream cells;
        for (const css::uno::Sequence<css::uno::Any>& row : dataRange->getDataArray()) {
          for (const css::uno::Any& cell : row) {
            double number = 0;
            cell >>= number;
            cells << number << ';';
          }
        }
        const Reference<css::sheet::XCellRangeData> below(data->getCellRangeByPosition(0, rows, 8, rows + 2),
                                                          UNO_QUERY_THROW);
        for (const css::uno::Sequence<css::uno::Any>& row : below->getDataArray()) {
          for (const css::uno::Any& cell : row) {
            rtl::OUString text;
            cell >>= text;
            cells << toUtf8(text) << ';';
          }
        }
        return cells.str();
      }};
  // Each call is a round trip to the office: every call of the first 16, every 24th after them
  // and the last 4 of each command (ORLENTA_CALC_FAULT_STRIDE=1 fails every one, for minutes).
  test_support::FaultSteps steps{24, 16, 4};
  if (const char* stride = std::getenv("ORLENTA_CALC_FAULT_STRIDE"); stride != nullptr && std::atoi(stride) > 0) {
    steps.stride = std::atoi(stride);
  }
  const int injected = test_support::runFaultTable(cases, *plan, host, *messages, steps);
  std::cout << "injected host faults (Calc bridge): " << injected << '\n';
  RecordProperty("injected", injected);
  addin.unload();
  host::rot::revokeObject("Excel.Application", faulty.get());
  application.setStartMacro(nullptr);
  Reference<css::util::XCloseable>(document, UNO_QUERY_THROW)->close(true);
}

}  // namespace
}  // namespace orlenta::calc::launcher
