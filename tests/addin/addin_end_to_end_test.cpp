// The add-in end to end: the host program with liborlenta.so loaded by dlopen, in process (its
// session, window and add-in) and as the real executable with its scripting options.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/loader/addin.hpp"
#include "sheet-program/host_session.hpp"
#include "sheet-program/main_window.hpp"
#include "sheet/io/workbook_file.hpp"
#include "tests/temp_dir.hpp"
#include "toolkit/ui/message_service.hpp"

namespace orlenta::sheet::desktop {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using test_support::TempDir;

// Outcome of one run: the program's exit code, or -1 when the shell did not end by exiting, and
// everything written to stderr. A real exit code lies in 0 to 255, so -1 cannot be taken for one.
struct ProgramRun {
  int status;
  std::string errors;
};

// The real orlenta-sheet beside the real add-in, offscreen.
ProgramRun runProgram(const std::string& arguments, const TempDir& dir) {
  // A second run in the same directory overwrites this file, so its text is read into the result
  // before returning.
  const std::string errors = dir.file("stderr.txt");
  // The line goes through the shell, and the arguments are pasted in as they are: callers must put
  // single quotes round paths, names with spaces and values with parentheses.
  const std::string command = "QT_QPA_PLATFORM=offscreen '" + std::string(ORLENTA_SHEET_PROGRAM) + "' " + arguments +
                              " 2>'" + errors + "' >/dev/null";
  // std::system returns a wait status rather than an exit code, so it has to be unpacked with
  // WIFEXITED and WEXITSTATUS before it is compared.
  const int status = std::system(command.c_str());
  std::ifstream in(errors);
  // The stream buffer iterators copy every character, line breaks included, because some tests
  // look for messages that run over several lines.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

// Escapes nothing inside the path, so the path itself must not contain a single quote.
std::string quoted(const std::string& path) { return "'" + path + "'"; }

// Returns the full path of the file. The temporary stream closes at the end of its statement, so
// the content is on disk before a program is started on it.
std::string writeCsv(const TempDir& dir, const std::string& name, const std::string& content) {
  std::string path = dir.file(name);
  std::ofstream(path) << content;
  return path;
}

// Runs load, sheet output, save, window grab and quit in one process, then checks its messages and
// the two files it leaves.
TEST(AddinProgram, AirlineStartOnSheetSaveAndQuitWithTheChartWindowOpen) {
  TempDir dir;
  const std::string out = dir.file("out.xlsx");
  const std::string png = dir.file("chart.png");
  const ProgramRun run = runProgram(quoted(std::string(ORLENTA_SAMPLES) + "/airline-passengers.xlsx") +
                                        " --select A2:B145 --start --menu 'Action/On Sheet' --save " + quoted(out) +
                                        " --grab " + quoted(png) + " --quit",
                                    dir);
  ASSERT_EQ(run.status, 0) << run.errors;
  // Quitting unloads the add-in: the farewell, then the window's own question, answered OK.
  EXPECT_THAT(run.errors, HasSubstr("Thanks for Using\nKALMO Trevalo."));
  EXPECT_THAT(run.errors, HasSubstr("Close the Trevalo Window? [OK]"));
  EXPECT_GT(std::filesystem::file_size(png), 1000u);

  // The checks read the file back from disk, so they cover the saving as well as what the add-in
  // wrote.
  const Workbook saved = openWorkbook(out);
  // This must stop the test on failure: the choice of the data sheet below holds only for exactly
  // two sheets.
  ASSERT_EQ(saved.sheetCount(), 2u);
  // The new sheet is the active one; the data stay on the other.
  const Sheet& sheet = saved.activeSheet();
  const Sheet& data = saved.sheet(saved.activeSheetIndex() == 0 ? 1 : 0);
  // Headings take rows 2 and 3, and the values start in row 4.
  EXPECT_EQ(sheet.cell({3, 1}).text, "Date");
  EXPECT_EQ(sheet.cell({2, 2}).text, "Actual");
  EXPECT_EQ(sheet.cell({3, 2}).text, "OBSY");
  EXPECT_EQ(sheet.cell({2, 3}).text, "Transf");
  EXPECT_EQ(sheet.cell({3, 3}).text, "OBSY");
  // The selection starts in row 2 and the output in row 4, so source row r lands in row r + 2: A2
  // goes to A4 and B145 to B147.
  EXPECT_EQ(sheet.cell({4, 1}).number, data.cell({2, 1}).number);
  EXPECT_EQ(sheet.cell({4, 2}).number, 112.0);
  EXPECT_EQ(sheet.cell({147, 2}).number, 432.0);
  EXPECT_EQ(sheet.cell({147, 3}).number, 432.0);
  // The 144 selected rows fill rows 4 to 147, which makes 148 the first row past the data.
  EXPECT_EQ(sheet.cell({148, 3}).kind, CellKind::empty);
  // Formats are read through view because it falls back to the column's format when the cell has
  // none of its own.
  EXPECT_EQ(sheet.view({4, 1}).numberFormat, "mm/dd/yy");
  EXPECT_EQ(sheet.view({4, 2}).numberFormat, "0.0000");
  EXPECT_EQ(sheet.view({4, 6}).numberFormat, "0.0000");
  EXPECT_EQ(sheet.cell({1, 4}).kind, CellKind::empty);
}

// Covers two refusals, a column with a text among its numbers and a selection of a single cell.
// Each must give exit code 1 as well as its message.
TEST(AddinProgram, RefusedLoadsEndTheRunWithTheirMessages) {
  TempDir dir;
  // Only the third of the ten rows is not a number, so one such cell is enough for the refusal.
  const std::string csv = writeCsv(dir, "ten.csv", "1\n2\nabc\n4\n5\n6\n7\n8\n9\n10\n");
  ProgramRun run = runProgram(quoted(csv) + " --select A1:A10 --start --quit", dir);
  EXPECT_EQ(run.status, 1);
  // The text is matched letter for letter, "Pease" included, so it has to change together with the
  // add-in's message.
  EXPECT_THAT(run.errors, HasSubstr("Pease Select 1 or 2 Columns : \nFirst Column must be Dates and \nSecond"));
  run = runProgram(quoted(csv) + " --select A1 --start --quit", dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.errors, HasSubstr("No Range Selected!"));
}

// Dialog steps: the boxes filled by object name and by caption, GRAPH pressed (it closes the
// dialog), then On Sheet writes the averages drawn.
TEST(AddinProgram, MovingAverageDialogStepsThenOnSheet) {
  TempDir dir;
  const std::string out = dir.file("out.xlsx");
  const ProgramRun run = runProgram(quoted(std::string(ORLENTA_SAMPLES) + "/airline-passengers.csv") +
                                        " --select A2:B145 --start --menu Indicators/MovAvg --set Edit1=5"
                                        " --set 'Second Moving Average Length=12' --press GRAPH"
                                        " --menu 'Action/On Sheet' --save " +
                                        quoted(out) + " --quit",
                                    dir);
  ASSERT_EQ(run.status, 0) << run.errors;
  const Workbook saved = openWorkbook(out);
  const Sheet& sheet = saved.activeSheet();
  // The averages go to columns 4 and 5, after the date, actual and transformed columns.
  EXPECT_EQ(sheet.cell({3, 4}).text, "XMA1");
  EXPECT_EQ(sheet.cell({3, 5}).text, "XMA2");
  // An average of length 5 needs five values. They start in row 4, so row 7 has only four of them
  // and stays empty, and row 8 holds the first average, 612 / 5 = 122.4.
  EXPECT_EQ(sheet.cell({7, 4}).kind, CellKind::empty);
  EXPECT_DOUBLE_EQ(sheet.cell({8, 4}).number, (112 + 118 + 132 + 129 + 121) / 5.0);
  // With length 12 the first full window covers rows 4 to 15: row 14 is still empty and row 15
  // holds 1520 / 12, about 126.67.
  EXPECT_EQ(sheet.cell({14, 5}).kind, CellKind::empty);
  EXPECT_DOUBLE_EQ(sheet.cell({15, 5}).number, 1520 / 12.0);
}

// The Box-Jenkins window: a popup item shows the estimation panel, its boxes are filled, Estimate
// runs, Results to Excel writes the report; the window left open is closed with Cancel.
TEST(AddinProgram, BoxJenkinsEstimationThenResultsToExcel) {
  TempDir dir;
  const std::string out = dir.file("out.xlsx");
  // The factor lists need their single quotes, since bare parentheses are syntax to the shell.
  const ProgramRun run = runProgram(quoted(std::string(ORLENTA_SAMPLES) + "/airline-passengers.csv") +
                                        " --select A2:B145 --start --menu Indicators/ARIMA --popup Estimation"
                                        " --set ARED='(1)' --set DIFED='(1)(12)' --set Log=on --press Estimate"
                                        " --popup 'Results to Excel' --save " +
                                        quoted(out) + " --quit",
                                    dir);
  ASSERT_EQ(run.status, 0) << run.errors;
  const Workbook saved = openWorkbook(out);
  ASSERT_EQ(saved.sheetCount(), 2u);
  const Sheet& sheet = saved.activeSheet();
  // The texts of the top 40 rows and 6 columns are joined, so the checks do not depend on the
  // exact cell of each line. The bar after each cell keeps a match from running across two cells.
  std::string texts;
  for (int row = 1; row <= 40; ++row) {
    for (int column = 1; column <= 6; ++column) texts += sheet.cell({row, column}).text + "|";
  }
  EXPECT_THAT(texts, HasSubstr("ESTIMATION RESULTS."));
  EXPECT_THAT(texts, HasSubstr("AutoRegressive Factor(s) : (1)"));
  EXPECT_THAT(texts, HasSubstr("Differencing   Factor(s) : (1)(12)"));
  EXPECT_THAT(texts, HasSubstr("TRANSFORMATION : LOG"));
  EXPECT_THAT(texts, HasSubstr("AR(1)"));
}

// Select Model searches in the background of its dialog: the next steps wait for its end (it
// closes itself with the best model on the estimation panel).
TEST(AddinProgram, SelectModelIsWaitedForThenEstimated) {
  TempDir dir;
  const std::string out = dir.file("out.xlsx");
  // No step sets the moving average factors; the run relies on Search to supply them before
  // Estimate is pressed.
  const ProgramRun run = runProgram(quoted(std::string(ORLENTA_SAMPLES) + "/airline-passengers.csv") +
                                        " --select A2:B145 --start --menu Indicators/ARIMA --popup Estimation"
                                        " --set DIFED='(1)(12)' --set Log=on --popup 'Select Model...' --press Search"
                                        " --press Estimate --popup 'Results to Excel' --save " +
                                        quoted(out) + " --quit",
                                    dir);
  ASSERT_EQ(run.status, 0) << run.errors;
  const Workbook saved = openWorkbook(out);
  const Sheet& sheet = saved.activeSheet();
  std::string texts;
  for (int row = 1; row <= 12; ++row) texts += sheet.cell({row, 1}).text + "|";
  // These factors were not typed in by any step, so finding them in the report shows that the
  // model chosen by the search was the one estimated.
  EXPECT_THAT(texts, HasSubstr("Moving Average Factor(s) : (1)(12)"));
}

// Under --quit nothing waits: a dialog left open is cancelled; a step naming what the dialog
// lacks, or needing a dialog when none is open, fails the run with its message.
TEST(AddinProgram, DialogStepsNeverWaitAndNameWhatIsMissing) {
  TempDir dir;
  const std::string book =
      quoted(std::string(ORLENTA_SAMPLES) + "/airline-passengers.csv") + " --select A2:B145 --start ";
  // Each entry is opened with no step to close it. The run is waited for without a time limit, so
  // a dialog that did wait would hang this test instead of failing it.
  for (const char* menu :
       {"Indicators/MovAvg", "Indicators/RSI", "Indicators/MACD", "Indicators/ARIMA", "Indicators/Walk-Forward...",
        "Transform"}) {
    const ProgramRun run = runProgram(book + "--menu '" + menu + "' --quit", dir);
    EXPECT_EQ(run.status, 0) << menu << run.errors;
  }
  struct Case {
    const char* steps;
    const char* message;
  };
  // The first four cases open a dialog and name a control or popup item that is absent or
  // ambiguous; the last one presses a button with no dialog open.
  for (const Case& c : {Case{"--menu Indicators/MovAvg --set Edit99=5", "There is no box \"Edit99\" in the dialog"},
                        Case{"--menu Indicators/MovAvg --set TO=5", "Several controls are \"TO\""},
                        Case{"--menu Indicators/MovAvg --press Frobnicate", "There is no button \"Frobnicate\""},
                        Case{"--menu Indicators/ARIMA --popup Nothing", "There is no popup item \"Nothing\""},
                        Case{"--press GRAPH", "--press GRAPH: no dialog is open"}}) {
    // The save comes after the faulty step, so a missing output file proves that the run stopped
    // at that step.
    const ProgramRun run = runProgram(book + c.steps + " --save " + quoted(dir.file("never.xlsx")) + " --quit", dir);
    EXPECT_EQ(run.status, 1) << c.steps;
    EXPECT_THAT(run.errors, HasSubstr(c.message)) << c.steps;
    EXPECT_FALSE(std::filesystem::exists(dir.file("never.xlsx"))) << c.steps;
  }
}

// The host program in process, with the real add-in.
class AddinInHost : public ::testing::Test {
 protected:
  // Fills A1:A5 with 1.5, 3, 4.5, 6 and 7.5 before the add-in is loaded. A failed load ends the
  // test here, before its body runs.
  void SetUp() override {
    session.application().setStartMacro([this] { window.runStart(); });
    Sheet& sheet = session.workbook()->activeSheet();
    for (int row = 1; row <= 5; ++row) sheet.setCell({row, 1}, Cell::ofNumber(row * 1.5));
    ASSERT_TRUE(addin.load(ORLENTA_ADDIN, true)) << addin.problem();
  }
  // Unloads while the window and the session still exist, since the members are destroyed only
  // after this.
  void TearDown() override { addin.unload(); }

  // The order of these members matters: the window refers to the session and the add-in, so it is
  // declared last and destroyed first, and the message scope outlives all three.
  std::shared_ptr<ui::RecordingMessageService> messages = std::make_shared<ui::RecordingMessageService>();
  ui::ScopedMessageService scope{messages};
  HostSession session;
  Addin addin;
  MainWindow window{session, addin, true};
};

// A refused start must leave the series loaded before it in place, so "On Sheet" still writes the
// values of A1:A5.
TEST_F(AddinInHost, ARefusedLoadAfterAGoodOneThenOnSheetWritesTheGoodOne) {
  ASSERT_TRUE(window.selectByText("A1:A5"));
  EXPECT_TRUE(window.runStart());
  ASSERT_TRUE(window.selectByText("C3"));
  EXPECT_FALSE(window.runStart());
  // ElementsAre wants exactly this one message, so the successful start must have shown none.
  EXPECT_THAT(messages->texts(), ElementsAre("No Range Selected!"));
  EXPECT_TRUE(addin.runMenu("Action/On Sheet"));
  const Workbook& book = *session.workbook();
  ASSERT_EQ(book.sheetCount(), 2u);
  const Sheet& sheet = book.activeSheet();
  // With one column selected there are no dates, and the first column numbers the observations
  // instead.
  EXPECT_EQ(sheet.cell({3, 1}).text, "OBS#");
  EXPECT_EQ(sheet.view({4, 1}).numberFormat, "#####");
  // Source row r lands in row r + 3 here, because the selection starts in row 1: the value 7.5 of
  // A5 goes to row 8, and row 9 is past the end.
  for (int row = 1; row <= 5; ++row) {
    EXPECT_EQ(sheet.cell({row + 3, 1}).number, row);
    EXPECT_EQ(sheet.cell({row + 3, 3}).number, row * 1.5);
  }
  EXPECT_EQ(sheet.cell({9, 2}).kind, CellKind::empty);
  EXPECT_TRUE(book.screenUpdating());
}

TEST_F(AddinInHost, CloseWithCancelThenOkThenStartMakesANewWindow) {
  ASSERT_TRUE(window.selectByText("A1:A5"));
  EXPECT_TRUE(window.runStart());
  // The prepared answer serves the first Exit only. The grab after it succeeds because Cancel kept
  // the window open; the second exit closes it, and menu commands then return false until the next
  // start.
  messages->answerNext("Cancel");
  EXPECT_TRUE(addin.runMenu("Exit"));
  EXPECT_TRUE(addin.grab(std::filesystem::temp_directory_path() / "orlenta-e2e.png"));
  EXPECT_TRUE(addin.runMenu("Exit from KALMO"));
  EXPECT_FALSE(addin.runMenu("Zoom")) << "no window";
  EXPECT_TRUE(window.runStart());
  EXPECT_TRUE(addin.runMenu("Zoom"));
  EXPECT_TRUE(addin.runMenu("Plot Selection"));
  std::filesystem::remove(std::filesystem::temp_directory_path() / "orlenta-e2e.png");
}

// Uses no fixture on purpose: without a HostSession nothing is registered for the add-in to find,
// and load has to return false and give the reason in problem().
TEST(AddinLoad, FailsClearlyWithoutARegisteredHost) {
  Addin addin;
  EXPECT_FALSE(addin.load(ORLENTA_ADDIN, true));
  EXPECT_THAT(addin.problem(), HasSubstr("No running application is registered as \"Excel.Application\""));
}

}  // namespace
}  // namespace orlenta::sheet::desktop
