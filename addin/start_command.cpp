// Start: the host's selection read into the workspace and plotted in OBSY, step by step.
#include <string>

#include "app/load_selection.hpp"
#include "addin/addin_session.hpp"
#include "app/ui/chart_window/panneau.hpp"
#include "arima/series_input.hpp"

namespace orlenta::app::ui {

void AddinSession::start() {
  guard([this] {
    try {
      startOnSelection();
    } catch (const host::HostLost& lost) {
      // Said as such, never as a selection of the wrong shape.
      throw host::HostError(std::string(lost.what()) + " while reading the selection");
    }
  });
}

void AddinSession::startOnSelection() {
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
  window.restoreSingleBand();
  window.forgetLastGraph();
  const SelectionRows rows = readSelectionRows(*selection_, nobs, columnCount);
  fillWorkspace(workspace_, nobs, columnCount, std::move(address), rows);
  window.refreshFromWorkspace();
  if (rows.failedRow) {
    messages_.showMessage(loadFailureMessage);
    return;
  }
  window.setStatusText(startedMessage);
}

}  // namespace orlenta::app::ui
