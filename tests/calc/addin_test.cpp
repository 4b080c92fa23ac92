// The real add-in liborlenta.so on a Calc document of a private headless office: orlenta-calc
// run as a program with its scripted steps, and in process the chart window's dialogs and the
// Box-Jenkins window through their modal loops, writing their sheets into the Calc document.
#include "host/loader/addin.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "calc/launcher/calc_session.hpp"
#include "calc/launcher/menu_watcher.hpp"
#include "calc/office_process.hpp"
#include "calc/uno_text.hpp"
#include "sheet/io/workbook_file.hpp"
#include "tests/calc/calc_office.hpp"
#include "toolkit/ui/message_service.hpp"

namespace orlenta::calc::launcher {
namespace {

namespace css = com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;
using ::testing::HasSubstr;

class AddinOnCalc : public testing::OfficeFolderTest {
 protected:
  void SetUp() override {
    OfficeFolderTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // A copy: the office keeps a lock file beside the document it has open.
    book_ = (folder_ / "airline-passengers.xlsx").string();
    std::filesystem::copy_file(std::string(ORLENTA_SAMPLES) + "/airline-passengers.xlsx", book_);
  }

  std::string book_;
};

struct ProgramRun {
  int status;
  std::string errors;
};

ProgramRun runProgram(const std::string& arguments, const std::filesystem::path& folder) {
  const std::filesystem::path errors = folder / "stderr.txt";
  const std::string command = "QT_QPA_PLATFORM=offscreen DISPLAY= WAYLAND_DISPLAY= '" +
                              std::string(ORLENTA_CALC_PROGRAM) + "' " + arguments + " 2>'" + errors.string() +
                              "' >/dev/null";
  const int status = std::system(command.c_str());
  std::ifstream in(errors);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

std::string shellQuoted(const std::string& text) { return "'" + text + "'"; }

// orlenta-calc beside the add-in, as a user's script runs it: the airline series selected in
// Calc, Start, "On Sheet", the copy saved and the chart window written, then quit.
TEST_F(AddinOnCalc, TheProgramChartsTheSelectionAndWritesOnSheetIntoTheDocument) {
  const std::string saved = (folder_ / "out.xlsx").string();
  const std::string png = (folder_ / "chart.png").string();
  const ProgramRun run = runProgram(shellQuoted(book_) + " --pipe " + office_->pipeName() +
                                        " --select A2:B145 --start --menu 'Action/On Sheet' --save " +
                                        shellQuoted(saved) + " --grab " + shellQuoted(png) + " --quit",
                                    folder_);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_THAT(run.errors, HasSubstr("orlenta-calc: information: Orlenta: Thanks for Using\nKALMO Trevalo."));
  EXPECT_THAT(run.errors, HasSubstr("Close the Trevalo Window? [OK]"));
  EXPECT_GT(std::filesystem::file_size(png), 1000u);

  const sheet::Workbook out = sheet::openWorkbook(saved);
  ASSERT_EQ(out.sheetCount(), 2u);
  const sheet::Sheet& sheet = out.activeSheet();
  const sheet::Sheet& data = out.sheet(out.activeSheetIndex() == 0 ? 1 : 0);
  EXPECT_EQ(sheet.cell({3, 1}).text, "Date");
  EXPECT_EQ(sheet.cell({2, 2}).text, "Actual");
  EXPECT_EQ(sheet.cell({3, 2}).text, "OBSY");
  EXPECT_EQ(sheet.cell({4, 1}).number, data.cell({2, 1}).number);
  EXPECT_EQ(sheet.cell({147, 1}).number, data.cell({145, 1}).number);
  EXPECT_EQ(sheet.cell({4, 2}).number, 112.0);
  EXPECT_EQ(sheet.cell({147, 2}).number, 432.0);
  EXPECT_EQ(sheet.cell({147, 3}).number, 432.0);
  EXPECT_EQ(sheet.cell({148, 2}).kind, sheet::CellKind::empty);
}

// The dialog steps through orlenta-calc: MovAvg's boxes filled, GRAPH, On Sheet; then the
// Box-Jenkins window left open with a panel shown is closed with Cancel, nothing waits.
TEST_F(AddinOnCalc, DialogStepsDrawAndWriteTheAveragesAndNothingWaits) {
  const std::string saved = (folder_ / "out.xlsx").string();
  const ProgramRun run = runProgram(shellQuoted(book_) + " --pipe " + office_->pipeName() +
                                        " --select A2:B145 --start --menu Indicators/MovAvg --set Edit1=5"
                                        " --set Edit2=12 --press GRAPH --menu 'Action/On Sheet' --save " +
                                        shellQuoted(saved) + " --menu Indicators/ARIMA --popup Forecast --quit",
                                    folder_);
  ASSERT_EQ(run.status, 0) << run.errors;
  const sheet::Workbook out = sheet::openWorkbook(saved);
  const sheet::Sheet& sheet = out.activeSheet();
  EXPECT_EQ(sheet.cell({3, 4}).text, "XMA1");
  EXPECT_DOUBLE_EQ(sheet.cell({8, 4}).number, (112 + 118 + 132 + 129 + 121) / 5.0);
  EXPECT_NEAR(sheet.cell({15, 5}).number, 1520 / 12.0, 1e-9);  // the office writes 15 digits
}

// The watcher that takes Start out of Calc after an unclean end: told that all is cleaned it ends
// at once; with its lifeline broken it reaches the office, cleans the windows and ends.
TEST_F(AddinOnCalc, TheMenuWatcherEndsOnTheWordOrCleansUpAfterALostLauncher) {
  { const MenuWatcher told(ORLENTA_CALC_PROGRAM, office_->pipeName()); }
  const std::string pipeName = office_->pipeName();
  int lifeline[2];
  ASSERT_EQ(::pipe(lifeline), 0);
  const pid_t watcher = ::fork();
  if (watcher == 0) {
    ::dup2(lifeline[0], 3);
    ::close(lifeline[1]);
    ::execl(ORLENTA_CALC_PROGRAM, ORLENTA_CALC_PROGRAM, watcherOption, pipeName.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(lifeline[0]);
  ::close(lifeline[1]);  // the launcher is gone
  int status = -1;
  ASSERT_EQ(::waitpid(watcher, &status, 0), watcher);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(office_->connection().alive());
}

// Once a modal window is up, hands it to act, which closes it.
void whenModal(std::function<void(QWidget&)> act) {
  QTimer::singleShot(0, [act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr) << "no modal window";
    act(*modal);
  });
}

template <class Widget>
Widget& child(QWidget& parent, const char* name) {
  auto* found = parent.findChild<Widget*>(name);
  if (found == nullptr)
    throw std::runtime_error(std::string("no ") + name + " in " + parent.objectName().toStdString());
  return *found;
}

// In process, as a person at Calc works it: Start on the selection, the moving averages' dialog
// (GRAPH), "On Sheet" with both averages, and the Box-Jenkins window's identification sent to a
// sheet; each export lands in the Calc document as a new active sheet.
class AddinDialogsOnCalc : public AddinOnCalc {
 protected:
  void SetUp() override {
    AddinOnCalc::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SessionOptions reach;
    reach.pipeName = office_->pipeName();
    reach.file = book_;
    reach.hidden = true;
    session_ = std::make_unique<CalcSession>(reach);
    CalcApplication& application = session_->application();
    application.setSettleRequest(
        [&application] { QTimer::singleShot(0, qApp, [&application] { application.settle(); }); });
    ASSERT_TRUE(addin_.load(ORLENTA_ADDIN, true)) << addin_.problem();
  }
  void TearDown() override {
    addin_.unload();
    if (!session_) return;
    session_->application().setSettleRequest(nullptr);
    const Reference<css::sheet::XSpreadsheetDocument> document = session_->document();
    session_.reset();
    Reference<css::util::XCloseable>(document, UNO_QUERY_THROW)->close(true);
  }

  [[nodiscard]] Reference<css::sheet::XSpreadsheet> activeSheet() const {
    const Reference<css::frame::XModel> model(session_->document(), UNO_QUERY_THROW);
    return Reference<css::sheet::XSpreadsheetView>(model->getCurrentController(), UNO_QUERY_THROW)->getActiveSheet();
  }
  [[nodiscard]] static Reference<css::table::XCell> cell(const Reference<css::sheet::XSpreadsheet>& sheet,
                                                         const char* name) {
    return sheet->getCellRangeByName(rtl::OUString::createFromAscii(name))->getCellByPosition(0, 0);
  }
  [[nodiscard]] static std::string text(const Reference<css::sheet::XSpreadsheet>& sheet, const char* name) {
    return toUtf8(cell(sheet, name)->getFormula());
  }
  [[nodiscard]] static bool empty(const Reference<css::sheet::XSpreadsheet>& sheet, const char* name) {
    return cell(sheet, name)->getType() == css::table::CellContentType_EMPTY;
  }
  [[nodiscard]] sal_Int32 sheetCount() const {
    return Reference<css::container::XIndexAccess>(session_->document()->getSheets(), UNO_QUERY_THROW)->getCount();
  }
  // Runs a menu item of the chart window and sends what it queued to the office.
  bool menu(const std::string& path) {
    const bool done = addin_.runMenu(path);
    QApplication::processEvents();
    session_->application().settle();
    return done;
  }

  std::shared_ptr<ui::RecordingMessageService> messages_ = std::make_shared<ui::RecordingMessageService>();
  ui::ScopedMessageService scope_{messages_};
  std::unique_ptr<CalcSession> session_;
  sheet::desktop::Addin addin_;
};

TEST_F(AddinDialogsOnCalc, MovingAveragesOnSheetAndTheBoxJenkinsIdentification) {
  session_->select("A2:B145");
  ASSERT_TRUE(addin_.start()) << (messages_->texts().empty() ? "" : messages_->texts().front());

  QString dialog;
  whenModal([&](QWidget& d) {
    dialog = d.objectName();
    child<QAbstractButton>(d, "BitBtn1").click();  // GRAPH with the default periods
  });
  ASSERT_TRUE(menu("Indicators/MovAvg"));
  EXPECT_EQ(dialog, "TForm1");
  ASSERT_TRUE(menu("Action/On Sheet"));
  EXPECT_EQ(sheetCount(), 2);
  Reference<css::sheet::XSpreadsheet> out = activeSheet();
  EXPECT_EQ(text(out, "B3"), "OBSY");
  EXPECT_EQ(text(out, "D3"), "XMA1");
  EXPECT_EQ(text(out, "E3"), "XMA2");
  EXPECT_EQ(cell(out, "B4")->getValue(), 112.0);
  EXPECT_EQ(cell(out, "B147")->getValue(), 432.0);
  // The averages end with the series and start once their period is filled.
  EXPECT_TRUE(empty(out, "D12"));
  EXPECT_FALSE(empty(out, "D13"));
  EXPECT_TRUE(empty(out, "E32"));
  EXPECT_FALSE(empty(out, "E33"));
  EXPECT_FALSE(empty(out, "E147"));
  EXPECT_TRUE(empty(out, "D148"));

  QString report;
  whenModal([&](QWidget& d) {
    dialog = d.objectName();
    child<QAction>(d, "Identification1").trigger();
    child<QLineEdit>(d, "Edit3").setText("(1)(12)");
    child<QCheckBox>(d, "DIFIFLOG").setChecked(true);
    child<QAbstractButton>(d, "Button2").click();  // Calculate
    report = child<QTextEdit>(d, "RichEdit1").toPlainText();
    child<QAction>(d, "ResultstoExcel1").trigger();
    d.close();
  });
  ASSERT_TRUE(menu("Indicators/ARIMA"));
  EXPECT_EQ(dialog, "TARIMAF");
  EXPECT_THAT(report.toStdString(), HasSubstr("BASED ON EXCEL RANGE : $A$2:$B$145"));
  EXPECT_EQ(sheetCount(), 3);
  out = activeSheet();
  EXPECT_EQ(text(out, "A1"), "SORVANE BOX-JENKINS IDENTIFICATION RESULTS.");
  EXPECT_EQ(text(out, "A5"), "DIFFERENCING   FACTOR(S) : (1)(12)");
  EXPECT_EQ(text(out, "D16"), "Q-STAT");
  EXPECT_EQ(cell(out, "A40")->getValue(), 24.0);
  EXPECT_TRUE(empty(out, "A41"));
  EXPECT_FALSE(Reference<css::frame::XModel>(session_->document(), UNO_QUERY_THROW)->hasControllersLocked());
  EXPECT_TRUE(messages_->texts().empty()) << messages_->texts().front();
}

}  // namespace
}  // namespace orlenta::calc::launcher
