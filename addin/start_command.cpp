// Start: the host's selection read into the workspace and plotted in OBSY, step by step.
#include <string>

#include "app/load_selection.hpp"
#include "addin/addin_session.hpp"
#include "app/ui/chart_window/panneau.hpp"
#include "arima/panel_values.hpp"

namespace orlenta::app::ui {

void AddinSession::start() {
  guard([this] {
    const host::HostApplication& app = host();
    TPanneau& window = createChartWindow();
    window.setWindowState(window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    host::HostRange selection = app.selection();
    window.show();
    window.Chart1->chart().axis(window.indicatorAxis).setVisible(false);
    // The counts are read into locals: a refused load keeps the selection, counts and series
    // of the last accepted one together.
    const std::int32_t nobs = selection.rowCount();
    const std::int32_t columnCount = selection.columnCount();
    window.setStatusText("NOBS = " + std::to_string(nobs));
    window.Chart1->refresh();
    window.Chart1->undoZoom();
    if (nobs < 2) {
      messages_.showMessage(arima::noSeriesMessage);
      return;
    }
    std::string address = selection.address();

    selection_ = std::move(selection);
    workspace_.nobs = nobs;
    workspace_.columnCount = columnCount;
    workspace_.address = std::move(address);
    workspace_.values = RealVector(nobs);
    const bool withDates = columnCount >= 2;
    if (withDates) workspace_.dates = RealVector(nobs);
    workspace_.slots.clearAll();
    window.restoreSingleBand();
    window.forgetLastGraph();

    const SelectionRows rows = readSelectionRows(*selection_, nobs, columnCount);
    for (std::int32_t j = 1; j <= rows.rowsRead; ++j) {
      const auto k = static_cast<std::size_t>(j - 1);
      workspace_.values[j] = rows.values[k];
      if (withDates) workspace_.dates[j] = rows.dates[k];
      workspace_.slots.add(Slot::OBSY, withDates ? workspace_.dates[j] : static_cast<double>(j), rows.values[k]);
    }
    window.refreshFromWorkspace();
    if (rows.failedRow) {
      messages_.showMessage(loadFailureMessage);
      return;
    }
    window.setStatusText(startedMessage);
  });
}

}  // namespace orlenta::app::ui
