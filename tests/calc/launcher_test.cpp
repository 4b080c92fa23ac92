// The launcher against a private headless office: the add-in's lifecycle and scripted steps with
// the stub add-in, Start reaching the launcher from inside Calc, the bridge registered for the
// add-in, and the pipe check that refuses a socket someone else made under our name.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XDispatch.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/util/URL.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "calc/launcher/calc_program.hpp"
#include "calc/launcher/calc_session.hpp"
#include "calc/launcher/start_command.hpp"
#include "calc/office_process.hpp"
#include "calc/uno_text.hpp"
#include "host/host_application.hpp"
#include "host/rot.hpp"
#include "sheet/io/workbook_file.hpp"
#include "tests/calc/calc_office.hpp"
#include "tests/file_bytes.hpp"

namespace orlenta::calc::launcher {
namespace {

namespace css = com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

class LauncherTest : public testing::OfficeFolderTest {
 protected:
  // A workbook with dates and values in A1:B3, saved as ODS and closed.
  std::string workbook() const {
    const Reference<css::sheet::XSpreadsheetDocument> document = office_->newSpreadsheet();
    const Reference<css::container::XIndexAccess> sheets(document->getSheets(), UNO_QUERY_THROW);
    const Reference<css::sheet::XSpreadsheet> sheet(sheets->getByIndex(0), UNO_QUERY_THROW);
    for (sal_Int32 r = 0; r < 3; ++r) {
      sheet->getCellByPosition(0, r)->setValue(45000 + r);
      sheet->getCellByPosition(1, r)->setValue(10.5 + r);
    }
    std::string path = (folder_ / "book.ods").string();
    const css::beans::PropertyValue filter = propertyValue("FilterName", css::uno::Any(rtl::OUString("calc8")));
    Reference<css::frame::XStorable>(document, UNO_QUERY_THROW)->storeToURL(fromUtf8("file://" + path), {&filter, 1});
    Reference<css::util::XCloseable>(document, UNO_QUERY_THROW)->close(true);
    return path;
  }
};

using test_support::readBytes;

// orlenta-sheet's scripted steps against Calc: the add-in is loaded with the bridge registered,
// Start sees Calc's selection, a menu item writes through the bridge, the copy is saved, and the
// add-in is unloaded when the program quits.
TEST_F(LauncherTest, RunsTheScriptedStepsWithTheAddInOnCalc) {
  const std::string book = workbook();
  const std::filesystem::path log = folder_ / "stub.log";
  const std::string saved = (folder_ / "out.xlsx").string();
  ::setenv("ORLENTA_STUB_LOG", log.c_str(), 1);
  const CalcProgramOptions options =
      parseCalcOptions({book, "--pipe", office_->pipeName(), "--select", "A1:B3", "--start", "--menu",
                        "Action/On Sheet", "--save", saved, "--quit"});
  const int status = runCalcProgram(options, ORLENTA_STUB_ADDIN);
  ::unsetenv("ORLENTA_STUB_LOG");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(readBytes(log), "unattended 1\nload 9.0\nStart $A$1:$B$3\nmenu Action/On Sheet\nunload\n");
  EXPECT_EQ(host::rot::findObject("Excel.Application"), nullptr) << "the bridge is revoked at the end";
  const sheet::Workbook out = sheet::openWorkbook(saved);
  ASSERT_EQ(out.sheetCount(), 2u);
  EXPECT_EQ(out.sheet(0).view({1, 1}).text, "Actual");
  EXPECT_EQ(out.sheet(0).view({2, 1}).number, 12.5);
  EXPECT_EQ(out.sheet(1).view({3, 2}).number, 12.5);
}

TEST_F(LauncherTest, AStepThatFailsEndsTheRunWithStatusOne) {
  const std::string book = workbook();
  const CalcProgramOptions options =
      parseCalcOptions({book, "--pipe", office_->pipeName(), "--select", "Nowhere!A1:B3", "--start", "--quit"});
  EXPECT_EQ(runCalcProgram(options, ORLENTA_STUB_ADDIN), 1);
}

// Calc's Orlenta / Start dispatches a command the office's own service handler answers by
// calling the launcher's factory; Start runs in this program's event loop, after the office's
// call has returned. Once the launcher is gone the command does nothing, and Calc carries on.
TEST_F(LauncherTest, StartInsideCalcReachesTheLauncher) {
  SessionOptions reach;
  reach.pipeName = office_->pipeName();
  reach.file = workbook();
  reach.hidden = true;  // the test's office is headless
  CalcSession session(reach);
  EXPECT_EQ(host::HostApplication::attach().version().substr(0, 4), "9.0 ");
  const Reference<css::frame::XDispatchProvider> provider(session.frame(), UNO_QUERY_THROW);
  // The menu's command, as Calc dispatches it.
  const auto choose = [&provider](const std::string& command) {
    css::util::URL url;
    url.Complete = fromUtf8(command);
    const Reference<css::frame::XDispatch> dispatch = provider->queryDispatch(url, "_self", 0);
    if (dispatch.is()) dispatch->dispatch(url, {});
    return dispatch.is();
  };
  int started = 0;
  std::string command;
  {
    const StartCommand start(session.connection().context(), session.frame(), [&started] { ++started; });
    command = start.commandUrl();
    EXPECT_EQ(command.rfind("service:org.orlenta.calc.Start.", 0), 0u) << command;
    ASSERT_TRUE(choose(command));
    QElapsedTimer waited;
    waited.start();
    while (started == 0 && waited.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(started, 1);
    // A second session has a name of its own.
    const StartCommand other(session.connection().context(), session.frame(), [] {});
    EXPECT_NE(other.commandUrl(), command);
  }
  (void)choose(command);
  QApplication::processEvents();
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(office_->connection().alive());
  Reference<css::util::XCloseable>(session.document(), UNO_QUERY_THROW)->close(true);
}

// One session per document: a second one while the first drives it is refused, naming the
// first's process; once the first has ended, the next finds the document the office has open
// rather than load it again (on which a headless office fails).
TEST_F(LauncherTest, ASecondSessionOnTheDocumentIsRefusedAndALaterOneFindsItOpen) {
  SessionOptions reach;
  reach.pipeName = office_->pipeName();
  reach.file = workbook();
  reach.hidden = true;
  std::optional<CalcSession> first(std::in_place, reach);
  first->select("A1:B2");
  EXPECT_TRUE(first->openedDocument());
  try {
    const CalcSession second(reach);
    ADD_FAILURE() << "a second session on the same document";
  } catch (const host::HostError& e) {
    EXPECT_NE(std::string(e.what()).find("is already driven by another Orlenta session (process " +
                                         std::to_string(::getpid()) + ")"),
              std::string::npos)
        << e.what();
  }
  const Reference<css::sheet::XSpreadsheetDocument> document = first->document();
  first.reset();
  {
    const CalcSession later(reach);
    EXPECT_EQ(later.document(), document);
    EXPECT_FALSE(later.openedDocument());
  }
  EXPECT_TRUE(office_->connection().alive());
  Reference<css::util::XCloseable>(document, UNO_QUERY_THROW)->close(true);
}

// Sheet names in the quoted form: a quote inside is written twice.
TEST(SheetRangeText, SplitsQuotedAndPlainSheetNames) {
  const SheetRange quoted = splitSheetRange("'Bob''s \"Q1\" data'!A2:B201");
  EXPECT_EQ(quoted.sheet, "Bob's \"Q1\" data");
  EXPECT_EQ(quoted.range, "A2:B201");
  EXPECT_EQ(splitSheetRange("Sheet1!A1:B3").sheet, "Sheet1");
  EXPECT_EQ(splitSheetRange("A1:B3").sheet, std::nullopt);
  EXPECT_EQ(splitSheetRange("'It''s'!C4").range, "C4");
  EXPECT_THROW((void)splitSheetRange("'Open!A1"), host::HostError);
  EXPECT_THROW((void)splitSheetRange("'Name'A1"), host::HostError);
}

// A document that another office of this user has open (its lock file beside it, naming this user,
// this machine and another profile) is refused by a hidden load, which cannot ask; the launcher
// says why.
TEST_F(LauncherTest, ADocumentLockedByAnotherOfficeIsReportedAsInUse) {
  const std::string book = workbook();
  const std::filesystem::path lock = folder_ / ".~lock.book.ods#";
  char host[256] = {};
  ::gethostname(host, sizeof(host) - 1);
  const passwd* user = ::getpwuid(::geteuid());
  ASSERT_NE(user, nullptr);
  std::ofstream(lock) << "," << user->pw_name << "," << host << ",22.12.2026 09:30,file://" << folder_.string()
                      << "/other-profile;";
  SessionOptions reach;
  reach.pipeName = office_->pipeName();
  reach.file = book;
  reach.hidden = true;
  try {
    CalcSession session(reach);
    ADD_FAILURE() << "opened a locked document";
  } catch (const host::HostError& e) {
    EXPECT_NE(std::string(e.what()).find("is in use by another LibreOffice"), std::string::npos) << e.what();
  }
  std::filesystem::remove(lock);
}

// The private office runs headless: a launcher with a display opens the document hidden there
// rather than have the office fail on showing it.
TEST_F(LauncherTest, AHeadlessOfficeGetsTheDocumentHiddenEvenWithADisplay) {
  EXPECT_GT(pipeListener(office_->pipeName()), 0);
  EXPECT_EQ(pipeListener("orlenta-test-nobody-" + std::to_string(::getpid())), -1);
  EXPECT_FALSE(officeShowsWindows(office_->pipeName()));
  SessionOptions reach;
  reach.pipeName = office_->pipeName();
  reach.file = workbook();
  reach.hidden = false;
  CalcSession session(reach);
  EXPECT_FALSE(session.shown());
  session.select("A1:B3");
  // A sheet name in the quoted form, quotes inside it doubled.
  const Reference<css::container::XIndexAccess> sheets(session.document()->getSheets(), UNO_QUERY_THROW);
  Reference<css::container::XNamed>(sheets->getByIndex(0), UNO_QUERY_THROW)->setName(fromUtf8("Bob's \"Q1\" data"));
  session.select("'Bob''s \"Q1\" data'!A2:B3");
  EXPECT_EQ(host::HostApplication::attach().selection().address(), "$A$2:$B$3");
  EXPECT_THROW(session.select("'Bob''s data'!A2:B3"), host::HostError);
  EXPECT_TRUE(session.connection().alive());
  Reference<css::util::XCloseable>(session.document(), UNO_QUERY_THROW)->close(true);
}

// An office the launcher starts outlives it in a session of its own, holding none of its
// terminal or pipes (a script reading the launcher's output would otherwise wait for the office).
TEST_F(LauncherTest, AStartedOfficeKeepsNoneOfTheLaunchersOutput) {
  const std::string pipeName = "orlenta-test-started-" + std::to_string(::getpid());
  askOfficeToListen(pipeName,
                    {"--headless", "--norestore", "-env:UserInstallation=file://" + (folder_ / "profile").string()});
  const OfficeConnection started = OfficeConnection::connect(pipeName, std::chrono::seconds(90));
  const pid_t office = pipeListener(pipeName);
  ASSERT_GT(office, 0);
  EXPECT_NE(::getsid(office), ::getsid(0));
  for (const char* fd : {"0", "1", "2"}) {
    std::error_code ec;
    EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(office) + "/fd/" + fd, ec), "/dev/null") << fd;
  }
  try {
    started.desktop()->terminate();
  } catch (...) {
  }
  // Ended once gone or a zombie (whoever adopted it may not reap it at once).
  const auto running = [office] {
    std::ifstream stat("/proc/" + std::to_string(office) + "/stat");
    std::string pid, name, state;
    return static_cast<bool>(stat >> pid >> name >> state) && state != "Z";
  };
  for (int i = 0; i < 300 && running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(running()) << "the office did not end";
}

// A scripted session leaves the office as it found it: the document it opened is closed unsaved
// (no lock file left) and the office it started itself ends.
TEST_F(LauncherTest, AScriptedSessionClosesWhatItOpenedAndEndsTheOfficeItStarted) {
  SessionOptions reach;
  reach.pipeName = "orlenta-test-own-" + std::to_string(::getpid());
  reach.file = workbook();
  reach.hidden = true;
  reach.officeArguments = {"--headless", "-env:UserInstallation=file://" + (folder_ / "own-profile").string()};
  pid_t office = -1;
  {
    CalcSession session(reach);
    session.setCloseAtEnd(true);
    EXPECT_TRUE(session.startedOffice());
    EXPECT_TRUE(session.openedDocument());
    office = pipeListener(reach.pipeName);
    session.select("A1:B3");
  }
  ASSERT_GT(office, 0);
  const auto running = [office] {
    std::ifstream stat("/proc/" + std::to_string(office) + "/stat");
    std::string pid, name, state;
    return static_cast<bool>(stat >> pid >> name >> state) && state != "Z";
  };
  for (int i = 0; i < 300 && running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(running()) << "the office this session started did not end";
  EXPECT_FALSE(std::filesystem::exists(folder_ / ".~lock.book.ods#"));
  // The private office was running before: a session on it never ends it.
  SessionOptions onRunning;
  onRunning.pipeName = office_->pipeName();
  onRunning.file = reach.file;
  onRunning.hidden = true;
  {
    CalcSession session(onRunning);
    session.setCloseAtEnd(true);
    EXPECT_FALSE(session.startedOffice());
  }
  EXPECT_TRUE(office_->connection().alive());
}

// An office that dies under the launcher (the user quits it, or it crashes) fails the calls made
// on it; the launcher is not ended by the broken pipe.
TEST_F(LauncherTest, AnOfficeThatDiesFailsTheCallsAndLeavesTheLauncherRunning) {
  std::optional<PrivateOffice> lost;
  try {
    lost.emplace();
  } catch (const host::HostError& e) {
    GTEST_SKIP() << "a second office did not start: " << e.what();
  }
  const pid_t listener = pipeListener(lost->pipeName());
  ASSERT_GT(listener, 0);
  ASSERT_TRUE(lost->connection().alive());
  ASSERT_EQ(::kill(listener, SIGKILL), 0);
  // Calls at once, before the bridge has seen the pipe close, write into the dead pipe.
  bool alive = true;
  for (int i = 0; i < 200 && alive; ++i) alive = lost->connection().alive();
  EXPECT_FALSE(alive);
  struct sigaction current {};
  ASSERT_EQ(::sigaction(SIGPIPE, nullptr, &current), 0);
  EXPECT_EQ(current.sa_handler, SIG_IGN);
  lost.reset();  // its end still tries to terminate the office over the dead pipe
  EXPECT_TRUE(office_->connection().alive());
}

// A socket under this user's pipe name that another user made is never connected to.
TEST(OfficePipe, RefusesASocketOfAnotherUser) {
  const std::string name = "orlenta-test-foreign-" + std::to_string(::getpid());
  const std::filesystem::path path = pipeSocketPath(name);
  EXPECT_NE(path.filename().string().find("_" + std::to_string(::geteuid()) + "_"), std::string::npos);
  EXPECT_EQ(foreignPipeProblem(name), "");
  { std::ofstream(path) << "not a socket"; }
  EXPECT_NE(foreignPipeProblem(name).find("not a socket"), std::string::npos);
  std::filesystem::remove(path);
  if (::geteuid() == 0) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    EXPECT_NE(foreignPipeProblem(name).find("another user"), std::string::npos);
    try {
      (void)OfficeConnection::connect(name, std::chrono::milliseconds(200));
      ADD_FAILURE() << "connected to a foreign socket";
    } catch (const host::HostError& e) {
      EXPECT_NE(std::string(e.what()).find("Refusing"), std::string::npos) << e.what();
    }
    ::close(fd);
    std::filesystem::remove(path);
  }
  EXPECT_EQ(acceptArgument("p").find("pipe,name=p;urp;"), 9u);
}

TEST(CalcOptions, TakesThePipeBesideTheHostProgramsOptions) {
  const CalcProgramOptions options = parseCalcOptions({"book.ods", "--pipe", "mine", "--start", "--quit"});
  EXPECT_EQ(options.pipeName, "mine");
  EXPECT_EQ(options.script.file, "book.ods");
  EXPECT_TRUE(options.script.quit);
  EXPECT_EQ(parseCalcOptions({}).pipeName, userPipeName());
  EXPECT_THROW((void)parseCalcOptions({"--pipe"}), std::invalid_argument);
  EXPECT_THROW((void)parseCalcOptions({"--pipe", "a;b"}), std::invalid_argument);
  // Refused at once rather than waited for: no office could listen on a socket path that long.
  try {
    (void)parseCalcOptions({"--pipe", std::string(120, 'p')});
    ADD_FAILURE() << "a pipe name too long for a socket";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("too long for a socket path"), std::string::npos) << e.what();
  }
  EXPECT_EQ(filterForFile("x.XLSX"), "Calc MS Excel 2007 XML");
  EXPECT_EQ(filterForFile("x.txt"), std::nullopt);
}

}  // namespace
}  // namespace orlenta::calc::launcher
