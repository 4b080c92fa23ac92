// The host program's command line and scripted runs, in process and as the real executable
// beside the stub add-in.
#include "sheet-program/sheet_program.hpp"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "host/loader/script_options.hpp"
#include "sheet/io/workbook_file.hpp"
#include "tests/sheet-program/desktop_test_support.hpp"

namespace orlenta::sheet::desktop {
namespace {

using test::Stub;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Kind = ScriptStep::Kind;

// The bare argument becomes the file and --quit sets a flag, so neither shows up among the six
// steps. --start takes no value and is kept with an empty argument, while each other step holds
// the argument that followed it.
TEST(ScriptOptions, ReadsTheFileAndTheStepsInOrder) {
  const ScriptOptions options =
      parseScriptOptions({"book.csv", "--select", "A2:B145", "--start", "--menu", "Action/On Sheet", "--menu", "Zoom",
                          "--save", "out.xlsx", "--grab", "chart.png", "--quit"});
  EXPECT_EQ(options.file, "book.csv");
  EXPECT_TRUE(options.quit);
  EXPECT_EQ(options.steps, (std::vector<ScriptStep>{{Kind::select, "A2:B145"},
                                                    {Kind::start, ""},
                                                    {Kind::menu, "Action/On Sheet"},
                                                    {Kind::menu, "Zoom"},
                                                    {Kind::save, "out.xlsx"},
                                                    {Kind::grab, "chart.png"}}));
  // Each list breaks one rule: an option at the end without its value, a second file, or an
  // unknown option. The first argument is printed on failure to tell the cases apart.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"--select"}, {"--menu"}, {"a.csv", "b.csv"}, {"--frobnicate"}, {"--save"}}) {
    EXPECT_THROW((void)parseScriptOptions(bad), std::invalid_argument) << bad.front();
  }
  // After a lone -- an argument is taken as the file even though it begins with dashes.
  EXPECT_EQ(parseScriptOptions({"--", "--odd-name.csv"}).file, "--odd-name.csv");
  // The argument of --set is kept whole, so a second equals sign belongs to the value: Edit1=a=b
  // passes unchanged.
  EXPECT_EQ(parseScriptOptions({"--set", "Edit1=a=b", "--press", "GO!", "--popup", "Estimation"}).steps,
            (std::vector<ScriptStep>{{Kind::set, "Edit1=a=b"}, {Kind::press, "GO!"}, {Kind::popup, "Estimation"}}));
  // Refused here are a --set without an equals sign, a --set with nothing before it, and options
  // whose value is absent. The last argument is printed, because the first one would read --set
  // for two of the cases.
  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{{"--set", "Edit1"}, {"--set", "=5"}, {"--press"}, {"--popup"}}) {
    EXPECT_THROW((void)parseScriptOptions(bad), std::invalid_argument) << bad.back();
  }
}

class ScriptedRun : public ::testing::Test {
 protected:
  // The stub's state lives as long as the test process, so calls and errors recorded by an earlier
  // test would otherwise turn up in the next one.
  void SetUp() override { Stub::get().reset(); }
  test::TempDir dir;
};

// Runs the program inside the test process on the same library path that Stub has opened, so the
// calls the host makes land in the state that Stub reads. Stub opens it with RTLD_NODELETE, which
// keeps that state readable after the host has unloaded the add-in.
TEST_F(ScriptedRun, RunsEveryStepInOrderAndUnloadsBeforeQuitting) {
  ScriptOptions options;
  options.file = test::samples("airline-passengers.csv");
  options.steps = {{Kind::select, "A2:B145"},
                   {Kind::start, ""},
                   {Kind::menu, "Action/On Sheet"},
                   {Kind::save, dir.file("out.xlsx")},
                   {Kind::grab, dir.file("chart.png")}};
  options.quit = true;
  EXPECT_EQ(runSheetProgram(options, addinBesideProgram()), 0);
  // The save step leaves no entry, since the host writes the workbook without calling the add-in.
  // The selection A2:B145 reaches Start as an absolute address.
  EXPECT_THAT(Stub::get().calls(), ElementsAre("unattended 1", "load 9.0", "Start $A$2:$B$145", "menu Action/On Sheet",
                                               "grab " + dir.file("chart.png"), "unload"));
  // Reading the file back shows that the menu step's changes were in the workbook when it was
  // saved: the sheet the stub added is active with "Actual" in A1, and the sample's sheet still
  // has 112 in B2.
  const Workbook saved = openWorkbook(dir.file("out.xlsx"));
  ASSERT_EQ(saved.sheetCount(), 2u);
  EXPECT_EQ(saved.activeSheet().cell({1, 1}).text, "Actual");
  EXPECT_EQ(saved.sheet(1).cell({2, 2}).number, 112.0);
}

// Three runs fail at different points: a menu item the stub refuses, a workbook that cannot be
// opened, and a Start without an add-in. All give status 1 and put their message on stderr.
TEST_F(ScriptedRun, AFailedStepStopsTheRunWithStatusOne) {
  ScriptOptions options;
  options.steps = {{Kind::menu, "No/Such Item"}, {Kind::save, dir.file("never.xlsx")}};
  options.quit = true;
  // GoogleTest allows one stderr capture at a time, so each run begins its own and reads it before
  // the next begins.
  testing::internal::CaptureStderr();
  EXPECT_EQ(runSheetProgram(options, addinBesideProgram()), 1);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_THAT(errors, HasSubstr("No menu item \"No/Such Item\""));
  // The absent file shows that the step after the failed one did not run, and the last call shows
  // that the add-in was unloaded even so.
  EXPECT_FALSE(std::filesystem::exists(dir.file("never.xlsx")));
  EXPECT_EQ(Stub::get().calls().back(), "unload");

  options = {};
  options.file = dir.file("missing.xlsx");
  options.steps = {{Kind::select, "A1:A3"}};
  options.quit = true;
  testing::internal::CaptureStderr();
  EXPECT_EQ(runSheetProgram(options, addinBesideProgram()), 1);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("The workbook was not opened"));

  options = {};
  options.steps = {{Kind::start, ""}};
  options.quit = true;
  testing::internal::CaptureStderr();
  // The temporary folder holds no such library. The run still gets as far as its step and reports
  // there that Start is not available.
  EXPECT_EQ(runSheetProgram(options, dir.file("liborlenta.so")), 1);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("Start is not available"));
}

// The real executable, copied beside the stub add-in.
struct ProgramRun {
  // The exit code, or -1 when the process did not exit normally, for example when a signal ended
  // it.
  int status;
  std::string errors;
};

// The arguments go into the shell command as they are, so callers put paths in single quotes
// themselves. Each run overwrites stderr.txt, while the stub appends to calls.txt.
ProgramRun runProgram(const std::string& arguments, const test::TempDir& dir) {
  const std::string program = (addinBesideProgram().parent_path() / "orlenta-sheet").string();
  const std::string errors = dir.file("stderr.txt");
  const std::string command = "QT_QPA_PLATFORM=offscreen ORLENTA_STUB_LOG='" + dir.file("calls.txt") + "' '" + program +
                              "' " + arguments + " 2>'" + errors + "' >/dev/null";
  // The result of std::system is a wait status, not an exit code, and has to be decoded with the
  // WIFEXITED and WEXITSTATUS macros.
  const int status = std::system(command.c_str());
  std::ifstream in(errors);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

TEST_F(ScriptedRun, TheExecutableExitsWithTheStatusOfItsSteps) {
  const std::string sample = test::samples("airline-passengers.xlsx");
  ProgramRun run =
      runProgram("'" + sample + "' --select A2:B145 --start --save '" + dir.file("out.xlsx") + "' --quit", dir);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(std::filesystem::exists(dir.file("out.xlsx")));
  // The executable is another process with its own copy of the stub's state, so its calls are read
  // from the log file and not through Stub. This is done before the second run, which would append
  // its own lines.
  std::ifstream calls(dir.file("calls.txt"));
  std::string log((std::istreambuf_iterator<char>(calls)), std::istreambuf_iterator<char>());
  EXPECT_EQ(log, "unattended 1\nload 9.0\nStart $A$2:$B$145\nunload\n");

  // One cell is one row, which the stub's Start refuses; its error gives status 1. A command line
  // that cannot be parsed gives 2, so a script can tell the two apart.
  run = runProgram("'" + sample + "' --select A1 --start --quit", dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.errors, HasSubstr("Select at least two rows"));
  EXPECT_EQ(runProgram("--no-such-option", dir).status, 2);
}

// Without any display: a message that says what to do and status 2, never Qt's abort; a
// scripted run (--quit) takes the offscreen platform by itself.
TEST_F(ScriptedRun, WithoutADisplayTheExecutableSaysSoOrRunsOffscreenWhenScripted) {
  const std::string program = (addinBesideProgram().parent_path() / "orlenta-sheet").string();
  const std::string errors = dir.file("stderr.txt");
  const auto run = [&](const std::string& arguments) {
    // QT_QPA_PLATFORM must be removed along with the two display variables: the test program sets
    // it to offscreen when it is unset, and the child would inherit it and start without a display
    // after all.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" + program + "' " + arguments +
                                " 2>'" + errors + "' >/dev/null";
    const int status = std::system(command.c_str());
    std::ifstream in(errors);
    return ProgramRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                      std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
  };
  const ProgramRun windowed = run("");
  EXPECT_EQ(windowed.status, 2);
  EXPECT_THAT(windowed.errors, HasSubstr("no display: run under a desktop, or set QT_QPA_PLATFORM=offscreen"));
  const ProgramRun scripted = run("'" + test::samples("airline-passengers.xlsx") + "' --select A2:B145 --start --quit");
  EXPECT_EQ(scripted.status, 0) << scripted.errors;
}

}  // namespace
}  // namespace orlenta::sheet::desktop
