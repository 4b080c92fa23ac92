// The add-in's lifecycle from the host program: load beside the program, Start from the
// toolbar, the key and `run`, refusal while busy, Quit waiting, unload before quitting.
#include <QAction>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include "host/host_application.hpp"
#include "sheet-program/main_window.hpp"
#include "tests/sheet-program/desktop_test_support.hpp"

namespace orlenta::sheet::desktop {
namespace {

using test::Stub;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class AddinLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    Stub::get().reset();
    session.application().setStartMacro([this] { window.runStart(); });
    session.workbook()->activeSheet().setCell({1, 1}, Cell::ofNumber(1));
    session.workbook()->activeSheet().setCell({2, 1}, Cell::ofNumber(2));
    ASSERT_TRUE(addin.load(addinBesideProgram(), false)) << addin.problem();
    session.workbook()->select(Range{{1, 1}, {2, 1}, false});
  }

  test::CapturedMessages messages;
  HostSession session;
  Addin addin;
  MainWindow window{session, addin, false};
};

TEST_F(AddinLifecycle, LoadsBesideTheProgramAfterTheHostIsRegistered) {
  EXPECT_TRUE(addinBesideProgram().is_absolute());
  EXPECT_EQ(addinBesideProgram().filename(), "liborlenta.so");
  // The load hook attached to the registered Application (its Version begins "9.0").
  EXPECT_THAT(Stub::get().calls(), ElementsAre("load 9.0"));
}

TEST_F(AddinLifecycle, StartRunsFromTheToolbarTheKeyAndRun) {
  window.startAction().trigger();
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window.grid(), Qt::Key_F5);
  host::HostApplication::attach("Excel.Application").run("Start");
  EXPECT_THAT(Stub::get().calls(), ElementsAre("load 9.0", "Start $A$1:$A$2", "Start $A$1:$A$2", "Start $A$1:$A$2"));
  EXPECT_TRUE(messages->messages().empty());
}

TEST_F(AddinLifecycle, StartIsRefusedWithAMessageWhileADialogIsOpen) {
  Stub::get().setBusy(true);
  window.startAction().trigger();
  EXPECT_FALSE(window.runStart());
  host::HostApplication::attach("Excel.Application").run("Start");
  EXPECT_THAT(Stub::get().calls(), ElementsAre("load 9.0"));
  ASSERT_EQ(messages->messages().size(), 3u);
  for (const auto& message : messages->messages()) EXPECT_THAT(message.text, HasSubstr("dialog of Orlenta is open"));
  Stub::get().setBusy(false);
  EXPECT_TRUE(window.runStart());
}

TEST_F(AddinLifecycle, AStartThatReportsAnErrorIsAFailedStep) {
  session.workbook()->select(Range{{1, 1}, {1, 1}, false});
  EXPECT_FALSE(window.runStart());
  EXPECT_THAT(messages->texts(), ElementsAre("Select at least two rows"));
}

TEST_F(AddinLifecycle, QuitWaitsForTheDialogAndUnloadsBeforeTheWindowCloses) {
  window.show();
  Stub::get().setBusy(true);
  window.close();
  EXPECT_TRUE(window.isVisible());
  EXPECT_THAT(Stub::get().calls(), ElementsAre("load 9.0"));
  EXPECT_THAT(messages->texts(), ElementsAre(HasSubstr("quits once it is closed")));
  bool visibleAtUnload = false;
  messages->onShow = [&](const ui::Message&) { visibleAtUnload = window.isVisible(); };
  messages->answerNext("Discard");  // the cells the fixture wrote
  Stub::get().setBusy(false);
  ASSERT_TRUE(test::waitFor([&] { return !window.isVisible(); }));
  EXPECT_THAT(Stub::get().calls(), ElementsAre("load 9.0", "unload"));
  // The add-in's farewell went through the same message service as the host's messages.
  EXPECT_THAT(messages->texts(), ElementsAre(HasSubstr("quits once it is closed"), HasSubstr("Save the changes"),
                                             "Thanks for Using\nKALMO Trevalo."));
  EXPECT_TRUE(visibleAtUnload);
  EXPECT_FALSE(addin.loaded());
}

TEST_F(AddinLifecycle, QuitAsksAboutUnsavedChangesAndCancelKeepsEverything) {
  window.show();
  session.workbook()->activeSheet().setCell({3, 1}, Cell::ofNumber(3));
  messages->answerNext("Cancel");
  window.close();
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(addin.loaded());
  EXPECT_THAT(messages->texts(), ElementsAre(HasSubstr("Save the changes to 'Book1' before quitting?")));
  messages->answerNext("Discard");
  window.close();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(messages->texts().back(), "Thanks for Using\nKALMO Trevalo.");
  EXPECT_THAT(Stub::get().calls(), ElementsAre("load 9.0", "unload"));
}

TEST_F(AddinLifecycle, ASheetAddedThroughAutomationBecomesTheActiveTab) {
  EXPECT_TRUE(addin.runMenu("Action/On Sheet"));
  ASSERT_EQ(window.tabs().count(), 2);
  EXPECT_EQ(window.tabs().currentIndex(), 0);
  EXPECT_EQ(window.tabs().tabText(0), "Sheet2");
  EXPECT_EQ(window.model().data(window.model().index(0, 0), Qt::DisplayRole).toString(), "Actual");
  EXPECT_EQ(window.model().data(window.model().index(1, 0), Qt::DisplayRole).toString(), "12.5");
  // The add-in's own `run` of Start (Plot Selection) reaches the same macro.
  session.workbook()->setActiveSheet(1);
  session.workbook()->select(Range{{1, 1}, {2, 1}, false});
  EXPECT_TRUE(addin.runMenu("Plot Selection"));
  EXPECT_EQ(Stub::get().calls().back(), "Start $A$1:$A$2");
}

TEST(AddinMissing, TheProgramWorksAndStartSaysTheAddinIsNotAvailable) {
  test::CapturedMessages messages;
  test::TempDir dir;
  HostSession session;
  Addin addin;
  MainWindow window(session, addin, false);
  EXPECT_FALSE(addin.load(dir.file("liborlenta.so"), false));
  EXPECT_FALSE(addin.failed());
  EXPECT_FALSE(addin.load("liborlenta.so", false));  // never a bare name
  EXPECT_TRUE(addin.failed());
  EXPECT_FALSE(window.runStart());
  EXPECT_FALSE(addin.runMenu("Action/On Sheet"));
  EXPECT_FALSE(addin.grab(dir.file("chart.png")));
  ASSERT_EQ(messages->messages().size(), 3u);
  EXPECT_THAT(messages->texts()[0], HasSubstr("Start is not available: the add-in is not loaded"));
  EXPECT_TRUE(window.selectByText("B2:C3"));
  EXPECT_EQ(window.addressText(), "$B$2:$C$3");
}

}  // namespace
}  // namespace orlenta::sheet::desktop
