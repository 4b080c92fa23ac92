// "On Sheet" / "Send To Excel", and the checked copy of OBSY into the work series.
#include <string>

#include "app/export_to_sheet.hpp"
#include "app/ui/chart_window/addin_session.hpp"
#include "app/ui/chart_window/panneau.hpp"
#include "numeric/refusal.hpp"

namespace orlenta::app::ui {

RealVector AddinSession::syncWorkSeriesFromChart() const {
  const auto plotted = static_cast<std::int64_t>(workspace_.slots.points(Slot::OBSY).size());
  if (workspace_.nobs < 1) {
    throw Refusal("No series is loaded: select the data on a sheet and run Start.");
  }
  if (plotted < workspace_.nobs) {
    throw Refusal("The chart shows " + std::to_string(plotted) + " of the " + std::to_string(workspace_.nobs) +
                  " observations of the selection: select a range that reads completely and run Start again.");
  }
  return workspace_.workSeries();
}

void AddinSession::onSheet() {
  guard([this] {
    (void)syncWorkSeriesFromChart();
    exportWorkspaceToSheet(host(), workspace_, [this] {
      if (TPanneau* window = chartWindow()) {
        window->raise();
        window->activateWindow();
      }
    });
  });
}

}  // namespace orlenta::app::ui
