// orlenta-sheet: the spreadsheet host program with the Orlenta add-in.
#include <QApplication>
#include <exception>
#include <iostream>

#include "host/loader/addin.hpp"
#include "host/loader/script_options.hpp"
#include "sheet-program/sheet_program.hpp"
#include "toolkit/ui/display_platform.hpp"

// Exit code 2 stands for bad options or an unusable display platform, 1 for an exception out of
// the program's run; otherwise the run's own result is returned.
int main(int argc, char** argv) {
  using namespace orlenta::sheet::desktop;
  ScriptOptions options;
  try {
    options = parseScriptOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    std::cerr << "orlenta-sheet: " << error.what() << "\n" << scriptUsage();
    return 2;
  }
  if (options.help) {
    std::cout << scriptUsage();
    return 0;
  }
  // Has to come before QApplication, which loads its platform plugin when constructed. An empty
  // string means there is no problem.
  if (const std::string problem = orlenta::ui::choosePlatform(options.quit); !problem.empty()) {
    std::cerr << "orlenta-sheet: " << problem << '\n';
    return 2;
  }
  QApplication application(argc, argv);
  // The window's default-constructed QSettings finds its store by these two names, so they are set
  // before the program runs.
  QApplication::setOrganizationName("Orlenta");
  QApplication::setApplicationName("orlenta-sheet");
  QApplication::setApplicationDisplayName("Orlenta Sheet");
  try {
    return runSheetProgram(options, addinBesideProgram());
  } catch (const std::exception& error) {
    std::cerr << "orlenta-sheet: " << error.what() << '\n';
    return 1;
  }
}
