// "On Sheet" / "Send To Excel", and the checked copy of OBSY into the work series.
#include <span>
#include <string>

#include "app/export_to_sheet.hpp"
#include "addin/addin_session.hpp"
#include "app/ui/chart_window/panneau.hpp"

namespace orlenta::app::ui {

RealVector AddinSession::syncWorkSeriesFromChart() const {
  const auto plotted = static_cast<std::int64_t>(workspace_.slots.points(Slot::OBSY).size());
  if (workspace_.nobs < 1) {
    throw std::runtime_error("No series is loaded: select the data on a sheet and run Start.");
  }
  if (plotted < workspace_.nobs) {
    throw std::runtime_error("The chart shows " + std::to_string(plotted) + " of the " +
                             std::to_string(workspace_.nobs) +
                             " observations of the selection: select a range that reads completely and run "
                             "Start again.");
  }
  return workspace_.workSeries();
}

void AddinSession::onSheet() {
  guard([this] {
    (void)syncWorkSeriesFromChart();
    const std::int32_t n = workspace_.nobs;
    if (n > exportRowLimit) {
      throw std::runtime_error("The series has " + std::to_string(n) + " rows: a sheet holds at most " +
                               std::to_string(exportRowLimit) + " below the three heading rows.");
    }
    const host::HostApplication& app = host();
    const std::vector<double> horizontal = workspace_.horizontal();
    const std::vector<ExportedSlot> slots = exportedSlots(workspace_.slots);
    try {
      exportToSheet(app, std::span(horizontal).first(static_cast<std::size_t>(n)),
                    std::span<const double>(workspace_.values.data(), static_cast<std::size_t>(n)),
                    workspace_.columnCount, slots, [this] {
                      if (TPanneau* window = chartWindow()) {
                        window->raise();
                        window->activateWindow();
                      }
                    });
    } catch (...) {
      // The host's screen comes back however the export ended; the error is still reported.
      try {
        app.setScreenUpdating(true);
      } catch (...) {
      }
      throw;
    }
  });
}

}  // namespace orlenta::app::ui
