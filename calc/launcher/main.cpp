// orlenta-calc: Orlenta inside the user's LibreOffice Calc.
#include <QApplication>
#include <exception>
#include <iostream>

#include "calc/launcher/calc_program.hpp"
#include "sheet/desktop/addin.hpp"

int main(int argc, char** argv) {
  using namespace orlenta::calc::launcher;
  CalcProgramOptions options;
  try {
    options = parseCalcOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    std::cerr << "orlenta-calc: " << error.what() << "\n" << calcUsage();
    return 2;
  }
  if (options.script.help) {
    std::cout << calcUsage();
    return 0;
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
