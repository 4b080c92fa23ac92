// The real add-in in the host program with every host call failing in turn: Start, "On Sheet",
// GRAPH and "On Sheet", the Box-Jenkins window's three "Results to Excel" and Plot Selection.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "host/loader/addin.hpp"
#include "host/rot.hpp"
#include "sheet-program/host_session.hpp"
#include "sheet-program/main_window.hpp"
#include "tests/host_faults.hpp"

namespace orlenta::sheet::desktop {
namespace {

using test_support::FaultCase;
using test_support::whenModal;

using test_support::boxJenkinsResults;
using test_support::child;

// Builds the table of commands to run under faults, each with a name, a preparation and the
// command itself. The entries keep a reference to the add-in, which must outlive the table, but
// their own copy of select.
std::vector<FaultCase> addinCommands(Addin& addin, const std::function<void()>& select) {
  // Commands other than Start need a loaded series, so their preparation selects the data and
  // starts the add-in first.
  const auto started = [&addin, select] {
    select();
    ASSERT_TRUE(addin.start());
  };
  return {
      {"Start", select, [&addin] { return addin.start(); }, "Pease Select 1 or 2 Columns"},
      {"On Sheet", started, [&addin] { return addin.runMenu("Action/On Sheet"); }},
      {"GRAPH and On Sheet", started,
       [&addin] {
         // The click is arranged before the menu command that opens the dialog, as nothing after
         // that call could press the button while the dialog is up.
         whenModal([](QWidget& d) {
           if (auto* b = child<QAbstractButton>(d, "BitBtn1")) b->click();
         });
         return addin.runMenu("Indicators/MovAvg") && addin.runMenu("Action/On Sheet");
       }},
      {"Results to Excel: identification", started,
       [&addin] { return boxJenkinsResults(addin, "Identification1", nullptr); }},
      {"Results to Excel: estimation", started, [&addin] { return boxJenkinsResults(addin, "Estimation1", nullptr); }},
      {"Results to Excel: forecast", started, [&addin] { return boxJenkinsResults(addin, "Forecast1", "(1)"); }, "", 3},
      {"Plot Selection", started, [&addin] { return addin.runMenu("Plot Selection"); }, "Pease Select 1 or 2 Columns"},
  };
}

TEST(AddinHostFaults, EveryHostCallOfEveryCommandFailsCleanly) {
  const auto messages = std::make_shared<ui::RecordingMessageService>();
  const ui::ScopedMessageService scope(messages);
  HostSession session;
  Addin addin;
  MainWindow window{session, addin, true};
  session.application().setStartMacro([&window] { window.runStart(); });
  Sheet& data = session.workbook()->activeSheet();
  // The fixed name lets the selection and the cell snapshot find this sheet after commands have
  // added others and made them active.
  data.rename("Data");
  // Thirty dates 31 days apart, from serial 44031, beside values that rise slowly with a
  // twelve-row cycle: 104.25 in row 1, 109 in row 12.
  for (int row = 1; row <= 30; ++row) {
    data.setCell({row, 1}, Cell::ofNumber(44000.0 + 31 * row, "mm/dd/yy"));
    data.setCell({row, 2}, Cell::ofNumber(100.0 + (row % 12) * 3.5 + row * 0.75));
  }
  // A deep copy taken before any fault, from which the workbook is restored.
  const Workbook original = *session.workbook();

  const auto plan = std::make_shared<test_support::FaultPlan>();
  // The wrapper takes the registered application's place before the add-in is loaded, so that the
  // add-in finds the wrapper and its calls can be made to fail.
  const auto faulty =
      std::make_shared<test_support::FaultInjectingDispatch>(host::rot::findObject("Excel.Application"), plan);
  host::rot::registerObject("Excel.Application", faulty);
  ASSERT_TRUE(addin.load(ORLENTA_ADDIN, true)) << addin.problem();

  const test_support::FaultHost host{[&] {
                                       // A fresh copy is handed over each time, so the original
                                       // stays intact. The contents bring their own selection with
                                       // them, hence the new select.
                                       session.workbook()->replaceContents(Workbook(original));
                                       ASSERT_TRUE(window.selectByText("Data!A1:B30"));
                                     },
                                     [&] { return session.workbook()->screenUpdating(); },
                                     [&] {
                                       // Writes the cells of "Data" as one comparable string,
                                       // starting "1,1:44031mm/dd/yy;". Other sheets are left out
                                       // because commands may add them.
                                       std::ostringstream cells;
                                       const Workbook& book = *session.workbook();
                                       for (std::size_t i = 0; i < book.sheetCount(); ++i) {
                                         if (book.sheet(i).name() != "Data") continue;
                                         book.sheet(i).forEachCell([&](CellRef at, const Cell& c) {
                                           cells << at.row << ',' << at.column << ':' << c.number << c.text
                                                 << c.numberFormat << ';';
                                         });
                                       }
                                       return cells.str();
                                     }};
  const int injected = test_support::runFaultTable(
      addinCommands(addin, [&window] { ASSERT_TRUE(window.selectByText("Data!A1:B30")); }), *plan, host, *messages);
  std::cout << "injected host faults (embedded host): " << injected << '\n';
  // Also puts the count in the test's XML report, beside the line printed above.
  RecordProperty("injected", injected);
  // The add-in is unloaded while the wrapper is still registered, and only then is the wrapper
  // revoked.
  addin.unload();
  host::rot::revokeObject("Excel.Application", faulty.get());
}

}  // namespace
}  // namespace orlenta::sheet::desktop
