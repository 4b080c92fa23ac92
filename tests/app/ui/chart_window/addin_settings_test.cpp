// The searches' thread count of the add-in: ORLENTA_THREADS first, then the user's setting.
#include "app/ui/chart_window/addin_settings.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QSettings>
#include <fstream>

#include "tests/temp_dir.hpp"

namespace orlenta::app::ui {
namespace {

TEST(AddinSettings, TheVariableComesBeforeTheSettingAndNeitherLeavesItToTheMachine) {
  const test_support::TempDir home;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(home.path().string()));
  ::unsetenv("ORLENTA_THREADS");
  EXPECT_EQ(searchThreads(), 0);  // no file: the machine decides

  std::filesystem::create_directories(home.path() / "Orlenta");
  const auto write = [&](const char* value) {
    std::ofstream(home.path() / "Orlenta" / "Orlenta.conf") << "[Searches]\nthreads=" << value << "\n";
  };
  write("3");
  EXPECT_EQ(searchThreads(), 3);
  ::setenv("ORLENTA_THREADS", "5", 1);
  EXPECT_EQ(searchThreads(), 5);
  ::unsetenv("ORLENTA_THREADS");
  // Each text differs in length from the one before: the settings file is read again.
  for (const char* ignored : {"-4", "many", "0"}) {
    write(ignored);
    EXPECT_EQ(searchThreads(), 0) << ignored;
  }
}

}  // namespace
}  // namespace orlenta::app::ui
