// The host program's window on a workbook of 1,000,000 rows: opening the file into the grid
// model and scrolling to its last row, painted.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <filesystem>

#include "sheet-program/main_window.hpp"
#include "sheet/io/workbook_file.hpp"
#include "toolkit/ui/message_service.hpp"

namespace {

using namespace orlenta::sheet;

// Times a Qt main window on a workbook of 1,000,000 rows, once with opening the file included and
// once for scrolling alone. millionRowFile writes the file on its first call and both benchmarks
// call it before their loops, so its making is never timed. main builds the QApplication before
// running them, because Qt widgets need one.
constexpr std::int32_t rows = 1000000;

const std::string& millionRowFile() {
  static const std::string path = [] {
    Workbook book;
    Sheet& sheet = book.activeSheet();
    sheet.setCell({1, 1}, Cell::ofText("Date"));
    sheet.setCell({1, 2}, Cell::ofText("Value"));
    // The headings take row 1, so the data fill rows 2 to 1,000,000.
    for (std::int32_t row = 2; row <= rows; ++row) {
      sheet.setCell({row, 1}, Cell::ofNumber(30000.0 + row, "yyyy-mm-dd"));
      // Values cycle between 100 and 344: row 976 gives 344, row 977 gives 100 again and row 978
      // gives 100.25.
      sheet.setCell({row, 2}, Cell::ofNumber(100.0 + (row % 977) * 0.25, "#,##0.00"));
    }
    std::string file = (std::filesystem::temp_directory_path() / "orlenta-grid-bench.xlsx").string();
    saveWorkbookXlsx(book, file);
    return file;
  }();
  return path;
}

void openAndScrollToTheEnd(benchmark::State& state) {
  const std::string& file = millionRowFile();
  const orlenta::ui::ScopedMessageService quiet(std::make_shared<orlenta::ui::StderrMessageService>());
  for (auto _ : state) {
    // Each iteration starts with a new session and window, so their construction and destruction
    // count in the time as well.
    desktop::HostSession session;
    desktop::Addin addin;
    desktop::MainWindow window(session, addin, true);
    window.show();
    if (!window.openFile(QString::fromStdString(file), false)) state.SkipWithError("cannot open");
    QApplication::processEvents();
    window.grid().scrollToBottom();
    // repaint paints at once, where update would leave it to the event loop and outside the
    // measurement.
    window.grid().viewport()->repaint();
    benchmark::DoNotOptimize(window.grid().verticalScrollBar()->value());
  }
}

void scrollToTheEnd(benchmark::State& state) {
  const std::string& file = millionRowFile();
  desktop::HostSession session;
  desktop::Addin addin;
  desktop::MainWindow window(session, addin, true);
  window.show();
  window.openFile(QString::fromStdString(file), false);
  QApplication::processEvents();
  for (auto _ : state) {
    window.grid().scrollToTop();
    window.grid().viewport()->repaint();
    window.grid().scrollToBottom();
    window.grid().viewport()->repaint();
  }
}

}  // namespace

BENCHMARK(openAndScrollToTheEnd)
    ->Name("GridOpenAndScrollToEnd/1000000x2")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(scrollToTheEnd)->Name("GridScrollTopToEnd/1000000x2")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Built first, so Qt takes its own options out of argv before the benchmark library reads the
  // rest.
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
