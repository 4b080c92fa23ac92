// orlenta-batch: the analyses of the chart window, headless, on a range of a workbook file.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/batch_run.hpp"
#include "cli/qt_picture_writer.hpp"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  orlenta::cli::QtPictureWriter pictures;
  const orlenta::cli::RunTerminal terminal{.colour = isatty(STDOUT_FILENO) == 1,
                                           .progress = isatty(STDERR_FILENO) == 1 ? &std::cerr : nullptr,
                                           .log = &std::cerr,
                                           .catchInterrupt = true};
  const int status = orlenta::cli::runBatch(args, std::cout, std::cerr, terminal, &pictures);
  std::cout.flush();
  return status;
}
