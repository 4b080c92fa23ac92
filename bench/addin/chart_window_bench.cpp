// Start of 1,000,000 two-column rows through the embedded host, from the call to the first
// paint of the chart window; and the crosshair following the mouse over that chart, with the
// number of chart repaints it causes (none expected).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "addin/addin_session.hpp"
#include "app/ui/chart_window/panneau.hpp"
#include "sheet/sheet_application.hpp"
#include "toolkit/ui/message_service.hpp"

namespace orlenta::app::ui {
namespace {

constexpr std::int32_t rows = 1'000'000;

std::shared_ptr<sheet::Workbook> datesAndPrices() {
  auto workbook = std::make_shared<sheet::Workbook>();
  sheet::Sheet& sheet = workbook->activeSheet();
  for (std::int32_t r = 1; r <= rows; ++r) {
    sheet.setCell({r, 1}, sheet::Cell::ofNumber(20000.0 + r * 0.01, "mm/dd/yy"));
    sheet.setCell({r, 2}, sheet::Cell::ofNumber(100.0 + (r % 1000) * 0.25));
  }
  workbook->select(sheet::Range{{1, 1}, {rows, 2}, false});
  return workbook;
}

std::unique_ptr<AddinSession> sessionOver(const std::shared_ptr<sheet::Workbook>& workbook) {
  SessionOptions options;
  options.unattended = true;
  options.locale = text::LocaleSettings{};
  return std::make_unique<AddinSession>(
      host::HostApplication(std::make_shared<sheet::SheetApplication>(workbook), false), std::move(options));
}

void startToFirstPaint(benchmark::State& state) {
  const auto workbook = datesAndPrices();
  const auto session = sessionOver(workbook);
  for (auto _ : state) {
    session->start();
    session->chartWindow()->repaint();
    QApplication::processEvents();
  }
  if (session->chartWindow()->slotSeries(Slot::OBSY).count() != static_cast<std::size_t>(rows)) {
    state.SkipWithError("the series was not loaded");
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(startToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3);

void crosshairFollowsTheMouse(benchmark::State& state) {
  const auto workbook = datesAndPrices();
  const auto session = sessionOver(workbook);
  session->start();
  TPanneau& window = *session->chartWindow();
  int repaints = 0;
  window.slotSeries(Slot::OBSY).setAfterDraw([&] {
    ++repaints;
    window.OBSYAfterDrawValues();
  });
  const chart::RectF plot = window.Chart1->chart().plotRect();
  int step = 0;
  for (auto _ : state) {
    const int x = static_cast<int>(plot.left) + 1 + step % static_cast<int>(plot.width - 2);
    const int y = static_cast<int>(plot.top) + 1 + (step * 7) % static_cast<int>(plot.height - 2);
    window.Chart1MouseMove(x, y);
    ++step;
  }
  state.counters["chart_repaints"] = repaints;
}
BENCHMARK(crosshairFollowsTheMouse)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orlenta::app::ui

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // Messages go to stderr: a benchmark never waits for a click.
  const orlenta::ui::ScopedMessageService messages(std::make_shared<orlenta::ui::StderrMessageService>());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
