// orlenta-calc: Orlenta inside the user's LibreOffice Calc.
#include <QApplication>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "calc/launcher/calc_program.hpp"
#include "calc/launcher/menu_watcher.hpp"
#include "host/loader/addin.hpp"
#include "toolkit/ui/display_platform.hpp"

int main(int argc, char** argv) {
  using namespace orlenta::calc::launcher;
  if (argc >= 3 && argc <= 5 && std::string_view(argv[1]) == watcherOption) {
    return runMenuWatcher(argv[2], argc > 3 ? argv[3] : "", argc > 4 ? argv[4] : "");
  }
  CalcProgramOptions options;
  try {
    options = parseCalcOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    std::cerr << "orlenta-calc: " << error.what() << "\n" << calcUsage();
    return 2;
  }
  std::error_code ec;
  options.watcherProgram = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (options.script.help) {
    std::cout << calcUsage();
    return 0;
  }
  if (const std::string problem = orlenta::ui::choosePlatform(options.script.quit); !problem.empty()) {
    std::cerr << "orlenta-calc: " << problem << '\n';
    return 2;
  }
  QApplication application(argc, argv);
  QApplication::setOrganizationName("Orlenta");
  QApplication::setApplicationName("orlenta-calc");
  QApplication::setApplicationDisplayName("Orlenta for LibreOffice Calc");
  try {
    return runCalcProgram(options, orlenta::sheet::desktop::addinBesideProgram());
  } catch (const std::exception& error) {
    std::cerr << "orlenta-calc: " << error.what() << '\n';
    return 1;
  }
}
