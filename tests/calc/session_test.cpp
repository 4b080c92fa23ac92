// orlenta-calc as a program against a private headless office when runs meet: two runs on one
// document at once, a run killed while it writes, and the same scripted command run twice.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLabel>
#include <chrono>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFramesSupplier.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <thread>

#include "calc/launcher/calc_session.hpp"
#include "calc/launcher/launcher_window.hpp"
#include "calc/office_process.hpp"
#include "calc/uno_text.hpp"
#include "host/dispatch.hpp"
#include "host/loader/addin.hpp"
#include "host/rot.hpp"
#include "sheet/io/workbook_file.hpp"
#include "tests/calc/calc_office.hpp"
#include "tests/calc/program_run.hpp"
#include "toolkit/ui/message_service.hpp"

namespace orlenta::calc::launcher {
namespace {

namespace css = com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

constexpr const char* refusal = "is already driven by another Orlenta session (process ";

using testing::ProgramRun;

class SessionOnCalc : public testing::OfficeFolderTest {
 protected:
  // A workbook whose rows 2..rows+1 hold the day serial 40000+r in A and r in B, saved as ODS.
  std::string workbook(int rows) const {
    const Reference<css::sheet::XSpreadsheetDocument> document = office_->newSpreadsheet();
    const Reference<css::container::XIndexAccess> sheets(document->getSheets(), UNO_QUERY_THROW);
    const Reference<css::sheet::XSpreadsheet> sheet(sheets->getByIndex(0), UNO_QUERY_THROW);
    css::uno::Sequence<css::uno::Sequence<css::uno::Any>> data(rows);
    for (int r = 0; r < rows; ++r) {
      const css::uno::Any row[] = {css::uno::Any(40000.0 + r), css::uno::Any(static_cast<double>(r + 2))};
      data.getArray()[r] = css::uno::Sequence<css::uno::Any>(row, 2);
    }
    Reference<css::sheet::XCellRangeData>(sheet->getCellRangeByPosition(0, 1, 1, rows), UNO_QUERY_THROW)
        ->setDataArray(data);
    std::string path = (folder_ / "book.ods").string();
    const css::beans::PropertyValue filter = propertyValue("FilterName", css::uno::Any(rtl::OUString("calc8")));
    Reference<css::frame::XStorable>(document, UNO_QUERY_THROW)->storeToURL(fromUtf8("file://" + path), {&filter, 1});
    Reference<css::util::XCloseable>(document, UNO_QUERY_THROW)->close(true);
    return path;
  }

  // orlenta-calc BOOK --select RANGE --start --menu "Action/On Sheet" --save OUT --quit.
  std::vector<std::string> onSheet(const std::string& book, const std::string& range, const std::string& out) const {
    return {book, "--pipe", office_->pipeName(), "--select", range, "--start", "--menu", "Action/On Sheet", "--save",
            out,  "--quit"};
  }

  // The office's open document from the file, or null.
  Reference<css::frame::XModel> openDocument(const std::string& path) const {
    const std::string url = "file://" + path;
    const Reference<css::container::XEnumeration> components =
        office_->connection().desktop()->getComponents()->createEnumeration();
    while (components->hasMoreElements()) {
      const Reference<css::frame::XModel> model(components->nextElement(), UNO_QUERY);
      if (model.is() && toUtf8(model->getURL()) == url) return model;
    }
    return {};
  }
};

// The written copy holds the data sheet and one "On Sheet" sheet with exactly the rows of the
// selection first..last (B values first..last), and nothing below them.
void expectOwnNumbers(const std::string& copy, int first, int last) {
  const sheet::Workbook out = sheet::openWorkbook(copy);
  ASSERT_EQ(out.sheetCount(), 2u) << copy;
  const sheet::Sheet& written = out.activeSheet();
  EXPECT_EQ(written.cell({2, 2}).text, "Actual") << copy;
  const int rows = last - first + 1;
  EXPECT_EQ(written.cell({4, 2}).number, first) << copy;
  EXPECT_EQ(written.cell({3 + rows, 2}).number, last) << copy;
  EXPECT_EQ(written.cell({4 + rows, 2}).kind, sheet::CellKind::empty) << copy;
}

// Two runs on one document at once, a long and a short selection: each either writes exactly
// its own numbers or is refused with status 1 and the other's process; never status 0 with
// another's numbers or none.
TEST_F(SessionOnCalc, TwoRunsOnOneDocumentNeverGiveWrongResults) {
  const int rows = 600;
  const std::string book = workbook(rows);
  int refused = 0;
  for (int round = 0; round < 3; ++round) {
    const std::string longCopy = (folder_ / ("long" + std::to_string(round) + ".ods")).string();
    const std::string shortCopy = (folder_ / ("short" + std::to_string(round) + ".ods")).string();
    ProgramRun longRun(onSheet(book, "A2:B" + std::to_string(rows + 1), longCopy), folder_ / "long.txt");
    ProgramRun shortRun(onSheet(book, "A302:B" + std::to_string(rows + 1), shortCopy), folder_ / "short.txt");
    const int longStatus = longRun.wait();
    const int shortStatus = shortRun.wait();
    for (const auto& [status, run, copy, first] :
         {std::tuple{longStatus, &longRun, longCopy, 2}, std::tuple{shortStatus, &shortRun, shortCopy, 302}}) {
      if (status == 0) {
        expectOwnNumbers(copy, first, rows + 1);
      } else {
        EXPECT_EQ(status, 1) << run->errors();
        EXPECT_NE(run->errors().find(refusal), std::string::npos) << run->errors();
        ++refused;
      }
    }
    EXPECT_FALSE(longStatus != 0 && shortStatus != 0) << "both refused";
    EXPECT_FALSE(openDocument(book).is()) << "a run left the document open";
  }
  std::cout << "runs refused: " << refused << " of 6\n";
}

// The same scripted command twice gives the same result twice: the run closes the document it
// opened, unsaved, so the second run finds the file as the first did.
TEST_F(SessionOnCalc, TheSameCommandTwiceGivesTheSameResultTwice) {
  const std::string book = workbook(40);
  for (const char* copy : {"first.ods", "second.ods"}) {
    ProgramRun run(onSheet(book, "A2:B41", (folder_ / copy).string()), folder_ / "errors.txt");
    ASSERT_EQ(run.wait(), 0) << run.errors();
    expectOwnNumbers((folder_ / copy).string(), 2, 41);
    EXPECT_FALSE(openDocument(book).is());
    EXPECT_FALSE(std::filesystem::exists(folder_ / ".~lock.book.ods#"));
  }
  EXPECT_EQ(sheet::openWorkbook(book).sheetCount(), 1u) << "the file itself is never saved";
}

// A run killed while "On Sheet" writes leaves no frozen Calc: its watcher releases the lock the
// run held on the document's controllers, and the data sheet is unchanged.
TEST_F(SessionOnCalc, ARunKilledWhileWritingLeavesTheDocumentUnlocked) {
  const int rows = 30000;
  const std::string book = workbook(rows);
  int killedWhileLocked = 0;
  for (int round = 0; round < 2; ++round) {
    ProgramRun run(onSheet(book, "A2:B" + std::to_string(rows + 1), (folder_ / "never.ods").string()),
                   folder_ / "killed.txt");
    Reference<css::frame::XModel> document;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool locked = false;
    while (!locked && std::chrono::steady_clock::now() < deadline) {
      if (!document.is()) document = openDocument(book);
      locked = document.is() && document->hasControllersLocked();
      if (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(document.is()) << run.errors();
    ASSERT_EQ(::kill(run.pid(), SIGKILL), 0);
    EXPECT_EQ(run.wait(), -1);
    if (locked) ++killedWhileLocked;
    for (int i = 0; i < 500 && document->hasControllersLocked(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(document->hasControllersLocked()) << "round " << round;
    // The data sheet as it was; the killed run's own sheet may be partly written.
    const Reference<css::sheet::XSpreadsheet> data(
        Reference<css::sheet::XSpreadsheetDocument>(document, UNO_QUERY_THROW)->getSheets()->getByName("Sheet1"),
        UNO_QUERY_THROW);
    EXPECT_EQ(data->getCellByPosition(1, 1)->getValue(), 2.0);
    EXPECT_EQ(data->getCellByPosition(1, rows)->getValue(), rows + 1.0);
    Reference<css::util::XCloseable>(document, UNO_QUERY_THROW)->close(true);
  }
  EXPECT_GT(killedWhileLocked, 0) << "no round caught the run while it wrote";
}

// The bridge follows the user to another document: a run started on one book whose Start reads
// the selection of the current one writes there, and killed while it writes, its watcher
// releases the lock of that document (not of the book the run was started on).
TEST_F(SessionOnCalc, ARunKilledWhileWritingToTheDocumentItFollowedLeavesThatOneUnlocked) {
  const int rows = 30000;
  const std::filesystem::path followed = folder_ / "followed.ods";
  std::filesystem::rename(workbook(rows), followed);
  const std::string started = workbook(20);
  const Reference<css::frame::XComponentLoader> loader(office_->connection().desktop(), UNO_QUERY_THROW);
  const css::beans::PropertyValue hidden = propertyValue("Hidden", css::uno::Any(true));
  const auto open = [&](const std::string& path) {
    return Reference<css::frame::XModel>(
        loader->loadComponentFromURL(fromUtf8("file://" + path), "_blank", 0, {&hidden, 1}), UNO_QUERY_THROW);
  };
  const Reference<css::frame::XModel> startedOn = open(started);
  const Reference<css::frame::XModel> current = open(followed.string());
  const Reference<css::sheet::XSpreadsheet> data(
      Reference<css::sheet::XSpreadsheetDocument>(current, UNO_QUERY_THROW)->getSheets()->getByName("Sheet1"),
      UNO_QUERY_THROW);
  Reference<css::view::XSelectionSupplier>(current->getCurrentController(), UNO_QUERY_THROW)
      ->select(css::uno::Any(data->getCellRangeByName(fromUtf8("A2:B" + std::to_string(rows + 1)))));
  Reference<css::frame::XFramesSupplier>(office_->connection().desktop(), UNO_QUERY_THROW)
      ->setActiveFrame(current->getCurrentController()->getFrame());
  ASSERT_EQ(Reference<css::frame::XModel>(office_->connection().desktop()->getCurrentComponent(), UNO_QUERY), current);

  ProgramRun run({started, "--pipe", office_->pipeName(), "--start", "--menu", "Action/On Sheet", "--quit"},
                 folder_ / "killed.txt");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool locked = false;
  while (!locked && std::chrono::steady_clock::now() < deadline) {
    locked = current->hasControllersLocked();
    if (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(locked) << "the run never wrote to the current document: " << run.errors();
  ASSERT_EQ(::kill(run.pid(), SIGKILL), 0);
  EXPECT_EQ(run.wait(), -1);
  for (int i = 0; i < 500 && current->hasControllersLocked(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(current->hasControllersLocked());
  EXPECT_FALSE(startedOn->hasControllersLocked());
  EXPECT_EQ(data->getCellByPosition(1, rows)->getValue(), rows + 1.0);
  for (const Reference<css::frame::XModel>& book : {startedOn, current}) {
    Reference<css::util::XCloseable>(book, UNO_QUERY_THROW)->close(true);
  }
}

// Without any display: a message and status 2 rather than Qt's abort; a scripted run takes the
// offscreen platform by itself.
TEST_F(SessionOnCalc, WithoutADisplayTheProgramSaysSoOrRunsOffscreenWhenScripted) {
  const std::string book = workbook(20);
  const std::string errors = (folder_ / "errors.txt").string();
  const auto run = [&](const std::string& arguments) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                                std::string(ORLENTA_CALC_PROGRAM) + "' " + arguments + " 2>'" + errors + "' >/dev/null";
    const int status = std::system(command.c_str());
    std::ifstream in(errors);
    return std::pair{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                     std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
  };
  const auto [windowed, said] = run("--pipe " + office_->pipeName());
  EXPECT_EQ(windowed, 2);
  EXPECT_NE(said.find("orlenta-calc: no display: run under a desktop"), std::string::npos) << said;
  const auto [scripted, errorsOfScripted] =
      run("'" + book + "' --pipe " + office_->pipeName() + " --select A2:B21 --start --quit");
  EXPECT_EQ(scripted, 0) << errorsOfScripted;
}

// The bridge's Application as the add-in sees it, with every call made through it or an object
// it hands out counted, and a step run before the call numbered `before` (0: never).
class CountingDispatch final : public host::Dispatch {
 public:
  struct Plan {
    std::int64_t calls = 0;
    std::int64_t before = 0;
    std::function<void()> step;
  };
  CountingDispatch(host::DispatchPtr inner, std::shared_ptr<Plan> plan)
      : inner_(std::move(inner)), plan_(std::move(plan)) {}

  host::Variant invoke(std::string_view member, host::CallKind kind, std::span<const host::Variant> args) override {
    if (++plan_->calls == plan_->before && plan_->step) plan_->step();
    std::vector<host::Variant> own(args.begin(), args.end());
    for (host::Variant& a : own) {
      if (a.type() != host::Variant::Type::object) continue;
      if (const auto* wrapper = dynamic_cast<const CountingDispatch*>(a.asObject().get())) a = wrapper->inner_;
    }
    host::Variant result = inner_->invoke(member, kind, own);
    if (result.type() == host::Variant::Type::object) {
      return host::DispatchPtr(std::make_shared<CountingDispatch>(result.asObject(), plan_));
    }
    return result;
  }

 private:
  host::DispatchPtr inner_;
  std::shared_ptr<Plan> plan_;
};

// The office killed while Start reads a selection of 100,000 rows (halfway through the calls a
// Start makes on it): said as such (not as a selection of the wrong shape), the launcher's
// window back to an idle state that says so, and the next Start says it cannot reach the office
// rather than fail somewhere inside.
TEST_F(SessionOnCalc, AnOfficeLostWhileStartReadsTheSelectionIsReportedAndTheNextStartSaysItCannotReachIt) {
  std::optional<PrivateOffice> lost;
  try {
    lost.emplace();
  } catch (const host::HostError& e) {
    GTEST_SKIP() << "a second office did not start: " << e.what();
  }
  const auto messages = std::make_shared<ui::RecordingMessageService>();
  const ui::ScopedMessageService scope(messages);
  SessionOptions reach;
  reach.pipeName = lost->pipeName();
  reach.hidden = true;
  CalcSession session(reach);
  const Reference<css::sheet::XSpreadsheet> sheet(
      Reference<css::container::XIndexAccess>(session.document()->getSheets(), UNO_QUERY_THROW)->getByIndex(0),
      UNO_QUERY_THROW);
  constexpr int rows = 100000;
  css::uno::Sequence<css::uno::Sequence<css::uno::Any>> values(rows);
  for (int r = 0; r < rows; ++r) {
    const css::uno::Any value(100.0 + r % 977);
    values.getArray()[r] = css::uno::Sequence<css::uno::Any>(&value, 1);
  }
  Reference<css::sheet::XCellRangeData>(sheet->getCellRangeByPosition(0, 0, 0, rows - 1), UNO_QUERY_THROW)
      ->setDataArray(values);
  session.select("A1:A" + std::to_string(rows));
  const auto plan = std::make_shared<CountingDispatch::Plan>();
  const auto counting = std::make_shared<CountingDispatch>(host::rot::findObject("Excel.Application"), plan);
  host::rot::registerObject("Excel.Application", counting);
  sheet::desktop::Addin addin;
  ASSERT_TRUE(addin.load(ORLENTA_ADDIN, true)) << addin.problem();
  LauncherWindow window(addin, session.title(), session.shown());
  window.setOfficeCheck([&] { return session.connection().alive(); });
  // A Start on the live office counts the calls it makes; the next one loses the office halfway.
  ASSERT_TRUE(window.runStart());
  const std::int64_t calls = plan->calls;
  ASSERT_GT(calls, rows) << "Start reads the rows in fewer calls than there are rows";
  messages->clear();
  plan->calls = 0;
  plan->before = calls / 2;
  plan->step = [&] {
    const pid_t office = pipeListener(lost->pipeName());
    if (office > 0) ::kill(office, SIGKILL);
    for (int i = 0; i < 200 && session.connection().alive(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  EXPECT_FALSE(window.runStart());
  EXPECT_GE(plan->calls, plan->before) << "the office was not killed during Start";
  ASSERT_FALSE(messages->texts().empty());
  EXPECT_NE(messages->texts().back().find("LibreOffice ended while reading the selection"), std::string::npos)
      << messages->texts().back();
  const auto* status = window.findChild<QLabel*>("Status");
  ASSERT_NE(status, nullptr);
  EXPECT_NE(status->text().toStdString().find("LibreOffice has ended"), std::string::npos);
  EXPECT_FALSE(addin.busy());
  messages->clear();
  EXPECT_FALSE(window.runStart());
  ASSERT_EQ(messages->texts().size(), 1u);
  EXPECT_NE(messages->texts().front().find("Start cannot reach it"), std::string::npos);
  addin.unload();
  host::rot::revokeObject("Excel.Application", counting.get());
}

}  // namespace
}  // namespace orlenta::calc::launcher
