// The host program's tests run in one QApplication on Qt's offscreen platform.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QStandardPaths::setTestModeEnabled(true);  // recent files go to a test location
  QApplication application(argc, argv);
  QApplication::setOrganizationName("Orlenta");
  QApplication::setApplicationName("orlenta-sheet-tests");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
