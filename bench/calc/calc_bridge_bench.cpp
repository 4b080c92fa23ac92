// Start's reading of a 100,000-row Calc selection and the "On Sheet" export of that series with
// two moving averages, through HostApplication and the add-in's own functions.
#include <benchmark/benchmark.h>

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <iostream>
#include <memory>

#include "app/export_to_sheet.hpp"
#include "app/indicator_graphs.hpp"
#include "app/workspace.hpp"
#include "calc/calc_application.hpp"
#include "calc/office_process.hpp"

namespace {

namespace css = com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

constexpr sal_Int32 rows = 100000;

struct Fixture {
  std::unique_ptr<orlenta::calc::PrivateOffice> office;
  Reference<css::sheet::XSpreadsheetDocument> document;
  std::shared_ptr<orlenta::calc::CalcApplication> application;
  std::unique_ptr<orlenta::host::HostApplication> host;

  Fixture() {
    office = std::make_unique<orlenta::calc::PrivateOffice>();
    document = office->newSpreadsheet();
    const Reference<css::frame::XModel> model(document, UNO_QUERY_THROW);
    const Reference<css::sheet::XSpreadsheetView> view(model->getCurrentController(), UNO_QUERY_THROW);
    const Reference<css::sheet::XSpreadsheet> sheet = view->getActiveSheet();
    css::uno::Sequence<css::uno::Sequence<css::uno::Any>> data(rows);
    for (sal_Int32 i = 0; i < rows; ++i) {
      const css::uno::Any row[2] = {css::uno::Any(30000.0 + i), css::uno::Any(100.0 + (i % 97) * 0.25 + i * 1e-3)};
      data.getArray()[i] = css::uno::Sequence<css::uno::Any>(row, 2);
    }
    const Reference<css::table::XCellRange> range = sheet->getCellRangeByPosition(0, 0, 1, rows - 1);
    Reference<css::sheet::XCellRangeData>(range, UNO_QUERY_THROW)->setDataArray(data);
    Reference<css::view::XSelectionSupplier>(view, UNO_QUERY_THROW)->select(css::uno::Any(range));
    application = std::make_shared<orlenta::calc::CalcApplication>(document);
    host = std::make_unique<orlenta::host::HostApplication>(application, false);
  }
  ~Fixture() {
    host.reset();
    application.reset();
    try {
      Reference<css::util::XCloseable>(document, UNO_QUERY_THROW)->close(true);
    } catch (...) {
    }
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_StartOn100000Rows(benchmark::State& state) {
  Fixture& f = fixture();
  orlenta::RecordingMessageSink messages;
  for (auto _ : state) {
    orlenta::app::Workspace workspace = orlenta::app::loadWorkspace(*f.host, messages);
    benchmark::DoNotOptimize(workspace.nobs);
  }
}
BENCHMARK(BM_StartOn100000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OnSheetExportWithTwoMovingAverages(benchmark::State& state) {
  Fixture& f = fixture();
  orlenta::RecordingMessageSink messages;
  // Back on the sheet that holds the series, as the user would be.
  orlenta::app::Workspace workspace = orlenta::app::loadWorkspace(*f.host, messages);
  orlenta::app::graphMovingAverages(workspace, {10, 30}, messages, {});
  const std::vector<double> horizontal = workspace.horizontal();
  const auto slots = orlenta::app::exportedSlots(workspace.slots);
  for (auto _ : state) {
    orlenta::app::exportToSheet(*f.host, horizontal, workspace.values.span(), workspace.columnCount, slots);
  }
}
BENCHMARK(BM_OnSheetExportWithTwoMovingAverages)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!orlenta::calc::PrivateOffice::missingOffice().empty()) {
    std::cerr << orlenta::calc::PrivateOffice::missingOffice() << '\n';
    return 0;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
