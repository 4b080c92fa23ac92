// Calc's Orlenta menu as orlenta-calc sessions come and go, on a private headless office whose
// document windows are given the menu bar a windowed office makes for them: each session's Start
// is an item of its window's one Orlenta menu, a session that ends takes out its own Start only,
// and the last one takes the menu off the menu bar, whether it ends cleanly or its watcher cleans
// up after a kill. The menu is read from the settings of the window's menu bar.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XLayoutManager.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/ui/XUIElementSettings.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "calc/office_process.hpp"
#include "calc/uno_text.hpp"
#include "tests/calc/program_run.hpp"

namespace orlenta::calc::testing {
namespace {

namespace css = com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

const rtl::OUString menuBar("private:resource/menubar/menubar");

// The Orlenta menus of a window's menu bar, each as the commands of its items.
using Menus = std::vector<std::vector<std::string>>;

std::string textOf(const css::uno::Sequence<css::beans::PropertyValue>& entry, const char* name) {
  for (const css::beans::PropertyValue& p : entry) {
    rtl::OUString text;
    if (p.Name.equalsAscii(name) && (p.Value >>= text)) return toUtf8(text);
  }
  return {};
}

// Read from the settings of the window's menu bar, which its layout manager shows.
Menus orlentaMenus(const Reference<css::frame::XFrame>& frame) {
  Reference<css::frame::XLayoutManager> layout;
  Reference<css::beans::XPropertySet>(frame, UNO_QUERY_THROW)->getPropertyValue("LayoutManager") >>= layout;
  const Reference<css::ui::XUIElementSettings> bar(layout->getElement(menuBar), UNO_QUERY_THROW);
  const Reference<css::container::XIndexAccess> items = bar->getSettings(false);
  Menus menus;
  for (sal_Int32 i = 0; i < items->getCount(); ++i) {
    css::uno::Sequence<css::beans::PropertyValue> entry;
    items->getByIndex(i) >>= entry;
    if (textOf(entry, "Label") != "~Orlenta") continue;
    std::vector<std::string>& starts = menus.emplace_back();
    Reference<css::container::XIndexAccess> popup;
    for (const css::beans::PropertyValue& p : entry) {
      if (p.Name == "ItemDescriptorContainer") p.Value >>= popup;
    }
    for (sal_Int32 j = 0; popup.is() && j < popup->getCount(); ++j) {
      css::uno::Sequence<css::beans::PropertyValue> item;
      popup->getByIndex(j) >>= item;
      starts.push_back(textOf(item, "CommandURL"));
    }
  }
  return menus;
}

// The command of a session's Start names its process.
std::string startOf(const ProgramRun& run) {
  return "service:org.orlenta.calc.Start." + std::to_string(run.pid()) + ".";
}

// Whether the window shows exactly one Orlenta menu whose items are the Starts of these sessions
// in this order (none: no Orlenta menu at all).
bool showsStartsOf(const Reference<css::frame::XFrame>& frame, const std::vector<const ProgramRun*>& sessions) {
  const Menus menus = orlentaMenus(frame);
  if (sessions.empty()) return menus.empty();
  if (menus.size() != 1 || menus[0].size() != sessions.size()) return false;
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    if (menus[0][i].rfind(startOf(*sessions[i]), 0) != 0) return false;
  }
  return true;
}

std::string describe(const Menus& menus) {
  std::string text = std::to_string(menus.size()) + " Orlenta menu(s):";
  for (const auto& items : menus) {
    text += " [";
    for (const std::string& item : items) text += " " + item;
    text += " ]";
  }
  return text;
}

bool eventually(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(60)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// The session's watcher: its child process that cleans up after an unclean end.
pid_t watcherOf(const ProgramRun& run) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string pid, name, state;
    pid_t parent = 0;
    if (!(stat >> pid >> name >> state >> parent) || parent != run.pid()) continue;
    std::ifstream command(entry.path() / "cmdline");
    const std::string line((std::istreambuf_iterator<char>(command)), std::istreambuf_iterator<char>());
    if (line.find("--remove-menu-after") != std::string::npos) return std::stoi(pid);
  }
  return -1;
}

class OrlentaMenuInCalc : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (const std::string missing = PrivateOffice::missingOffice(); !missing.empty()) {
      reason() = missing;
      return;
    }
    try {
      office() = std::make_unique<PrivateOffice>();
    } catch (const std::exception& e) {
      reason() = std::string("LibreOffice did not start: ") + e.what();
    }
  }
  static void TearDownTestSuite() { office().reset(); }

  void SetUp() override {
    if (office() == nullptr) {
      if (PrivateOffice::missingOffice().empty()) FAIL() << reason();
      GTEST_SKIP() << reason();
    }
    folder_ = office()->profile() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(folder_);
  }

  // A new workbook open in the office, saved under the test's folder, its window with the menu
  // bar a windowed office gives it (a headless one makes none by itself).
  Reference<css::frame::XModel> openBook(const std::string& name) const {
    const Reference<css::frame::XModel> book(office()->newSpreadsheet(), UNO_QUERY_THROW);
    const css::beans::PropertyValue filter = propertyValue("FilterName", css::uno::Any(rtl::OUString("calc8")));
    Reference<css::frame::XStorable>(book, UNO_QUERY_THROW)
        ->storeAsURL(fromUtf8("file://" + (folder_ / name).string()), {&filter, 1});
    Reference<css::frame::XLayoutManager> layout;
    Reference<css::beans::XPropertySet>(windowOf(book), UNO_QUERY_THROW)->getPropertyValue("LayoutManager") >>= layout;
    layout->createElement(menuBar);
    return book;
  }

  static Reference<css::frame::XFrame> windowOf(const Reference<css::frame::XModel>& book) {
    return book->getCurrentController()->getFrame();
  }

  // orlenta-calc on the book, running until it is ended.
  std::unique_ptr<ProgramRun> session(const Reference<css::frame::XModel>& book, const std::string& log,
                                      std::vector<std::string> more = {}) const {
    std::vector<std::string> arguments{toUtf8(book->getURL()).substr(std::string("file://").size()), "--pipe",
                                       office()->pipeName()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return std::make_unique<ProgramRun>(arguments, folder_ / log);
  }

  // A session on book whose Start is in the menu, killed (SIGKILL) with its watcher held (SIGSTOP):
  // its Start stays in the menu until the watcher is let go (SIGCONT).
  void killHoldingTheWatcher(const Reference<css::frame::XModel>& book, std::unique_ptr<ProgramRun>& killed,
                             pid_t& watcher) const {
    killed = session(book, "killed.txt");
    ASSERT_TRUE(eventually([&] { return showsStartsOf(windowOf(book), {killed.get()}); }))
        << describe(orlentaMenus(windowOf(book))) << killed->errors();
    ASSERT_TRUE(eventually([&] { return (watcher = watcherOf(*killed)) > 0; }));
    ASSERT_EQ(::kill(watcher, SIGSTOP), 0);
    ASSERT_EQ(::kill(killed->pid(), SIGKILL), 0);
    EXPECT_EQ(killed->wait(), -1);
  }

  static void close(const Reference<css::frame::XModel>& book) {
    Reference<css::util::XCloseable>(book, UNO_QUERY_THROW)->close(true);
  }

  static std::unique_ptr<PrivateOffice>& office() {
    static std::unique_ptr<PrivateOffice> shared;
    return shared;
  }
  static std::string& reason() {
    static std::string text;
    return text;
  }

  std::filesystem::path folder_;
};

// Two sessions on two documents of one office: each window shows one Orlenta menu with its own
// session's Start; ending one session, cleanly or by a kill, leaves the other window's menu.
TEST_F(OrlentaMenuInCalc, EachDocumentWindowShowsItsOwnSessionsStart) {
  const Reference<css::frame::XModel> first = openBook("first.ods");
  const Reference<css::frame::XModel> second = openBook("second.ods");
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "first session killed" : "first session ended by SIGTERM");
    const std::unique_ptr<ProgramRun> one = session(first, "one.txt");
    ASSERT_TRUE(eventually([&] { return showsStartsOf(windowOf(first), {one.get()}); }))
        << describe(orlentaMenus(windowOf(first))) << one->errors();
    const std::unique_ptr<ProgramRun> two = session(second, "two.txt");
    ASSERT_TRUE(eventually([&] { return showsStartsOf(windowOf(second), {two.get()}); }))
        << describe(orlentaMenus(windowOf(second))) << two->errors();
    EXPECT_TRUE(showsStartsOf(windowOf(first), {one.get()})) << describe(orlentaMenus(windowOf(first)));

    ASSERT_EQ(::kill(one->pid(), killed ? SIGKILL : SIGTERM), 0);
    EXPECT_EQ(one->wait(), killed ? -1 : 0) << one->errors();
    EXPECT_TRUE(eventually([&] { return showsStartsOf(windowOf(first), {}); }))
        << describe(orlentaMenus(windowOf(first)));
    EXPECT_TRUE(showsStartsOf(windowOf(second), {two.get()})) << describe(orlentaMenus(windowOf(second)));

    ASSERT_EQ(::kill(two->pid(), killed ? SIGTERM : SIGKILL), 0);
    (void)two->wait();
    EXPECT_TRUE(eventually([&] { return showsStartsOf(windowOf(second), {}); }))
        << describe(orlentaMenus(windowOf(second)));
  }
  close(first);
  close(second);
}

// One window, two sessions: a session killed leaves its Start until its watcher takes it out,
// and a session started on the document meanwhile joins that menu rather than add a second one.
// Whichever ends first, the other's Start stays; the last one's end takes the menu off.
TEST_F(OrlentaMenuInCalc, TheMenuLastsWhileAnySessionsStartIsInIt) {
  const Reference<css::frame::XModel> book = openBook("shared.ods");
  for (const bool watcherFirst : {true, false}) {
    SCOPED_TRACE(watcherFirst ? "the killed session's watcher cleans first" : "the joining session ends first");
    // The watcher held while the next session joins: the killed one's Start is still in the menu.
    std::unique_ptr<ProgramRun> killed;
    pid_t watcher = -1;
    ASSERT_NO_FATAL_FAILURE(killHoldingTheWatcher(book, killed, watcher));

    const std::unique_ptr<ProgramRun> joining = session(book, "joining.txt");
    const bool joined = eventually([&] { return showsStartsOf(windowOf(book), {killed.get(), joining.get()}); });
    ::kill(watcher, SIGCONT);
    ASSERT_TRUE(joined) << describe(orlentaMenus(windowOf(book))) << joining->errors();
    if (watcherFirst) {
      EXPECT_TRUE(eventually([&] { return showsStartsOf(windowOf(book), {joining.get()}); }))
          << describe(orlentaMenus(windowOf(book)));
      ASSERT_EQ(::kill(joining->pid(), SIGTERM), 0);
      EXPECT_EQ(joining->wait(), 0) << joining->errors();
    } else {
      ::kill(watcher, SIGSTOP);
      ASSERT_EQ(::kill(joining->pid(), SIGTERM), 0);
      EXPECT_EQ(joining->wait(), 0) << joining->errors();
      EXPECT_TRUE(showsStartsOf(windowOf(book), {killed.get()})) << describe(orlentaMenus(windowOf(book)));
      ::kill(watcher, SIGCONT);
    }
    EXPECT_TRUE(eventually([&] { return showsStartsOf(windowOf(book), {}); }))
        << describe(orlentaMenus(windowOf(book)));
  }
  close(book);
}

// A scripted run (--quit) that joins the menu takes only its own Start out when it ends.
TEST_F(OrlentaMenuInCalc, AScriptedRunLeavesTheMenuOfAnotherSession) {
  const Reference<css::frame::XModel> book = openBook("scripted.ods");
  std::unique_ptr<ProgramRun> killed;
  pid_t watcher = -1;
  ASSERT_NO_FATAL_FAILURE(killHoldingTheWatcher(book, killed, watcher));
  const std::unique_ptr<ProgramRun> scripted = session(book, "scripted.txt", {"--select", "A1", "--quit"});
  EXPECT_EQ(scripted->wait(), 0) << scripted->errors();
  EXPECT_TRUE(showsStartsOf(windowOf(book), {killed.get()})) << describe(orlentaMenus(windowOf(book)));
  ::kill(watcher, SIGCONT);
  EXPECT_TRUE(eventually([&] { return showsStartsOf(windowOf(book), {}); })) << describe(orlentaMenus(windowOf(book)));
  close(book);
}

}  // namespace
}  // namespace orlenta::calc::testing
