// Cost of the embedded host's Cells/Value round trip, as Start makes it on a whole-column
// selection (about two million calls), and of filling the model with a million rows.
#include <benchmark/benchmark.h>

#include "host/host_application.hpp"
#include "sheet/sheet_application.hpp"

namespace orlenta::sheet {
namespace {

constexpr std::int32_t rows = 1'000'000;

std::shared_ptr<Workbook> filledWorkbook() {
  auto workbook = std::make_shared<Workbook>();
  Sheet& sheet = workbook->activeSheet();
  for (std::int32_t r = 1; r <= rows; ++r) {
    sheet.setCell({r, 1}, Cell::ofNumber(20000.0 + r, "mm/dd/yy"));
    sheet.setCell({r, 2}, Cell::ofNumber(r * 0.5));
  }
  return workbook;
}

// Two million Cells + Value calls over a two-column selection of a million rows.
void selectionCellsValue(benchmark::State& state) {
  const auto workbook = filledWorkbook();
  workbook->select(Range{{1, 1}, {maxRows, 2}, true});
  const host::HostApplication host(std::make_shared<SheetApplication>(workbook), false);
  const host::HostRange selection = host.selection();
  for (auto _ : state) {
    double sum = 0.0;
    for (std::int32_t j = 1; j <= rows; ++j) {
      sum += selection.cells(j, 1).value();
      sum += selection.cells(j, 2).value();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 2 * rows);
}
BENCHMARK(selectionCellsValue)->Unit(benchmark::kMillisecond);

// Two million Value writes through the application's Cells, as the export makes them.
void applicationCellsWrite(benchmark::State& state) {
  const auto workbook = std::make_shared<Workbook>();
  const host::HostApplication host(std::make_shared<SheetApplication>(workbook), false);
  for (auto _ : state) {
    for (std::int32_t j = 1; j <= rows; ++j) {
      host.cells(j, 1).setValue(20000.0 + j);
      host.cells(j, 2).setValue(j * 0.5);
    }
  }
  state.SetItemsProcessed(state.iterations() * 2 * rows);
}
BENCHMARK(applicationCellsWrite)->Unit(benchmark::kMillisecond);

// Filling the model directly, as a file reader does: a million rows of two columns.
void modelFill(benchmark::State& state) {
  for (auto _ : state) {
    const auto workbook = filledWorkbook();
    benchmark::DoNotOptimize(workbook.get());
  }
  state.SetItemsProcessed(state.iterations() * 2 * rows);
}
BENCHMARK(modelFill)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orlenta::sheet

BENCHMARK_MAIN();
