#include "app/workspace.hpp"

#include <algorithm>
#include <optional>

#include "app/analysis_stop.hpp"
#include "app/chart_plots.hpp"
#include "app/load_selection.hpp"

namespace orlenta::app {

RealVector Workspace::workSeries() const {
  RealVector series(nobs);
  copyPlottedSeries(slots, series.span());
  return series;
}

std::vector<double> Workspace::horizontal() const {
  std::vector<double> xs;
  xs.reserve(slots.points(Slot::OBSY).size());
  for (const auto& p : slots.points(Slot::OBSY)) xs.push_back(p.x);
  return xs;
}

Workspace loadWorkspace(const host::HostApplication& host, MessageSink& messages) {
  Workspace workspace;
  std::optional<LoadedSelection> loaded;
  try {
    loaded = loadSelection(host);
    workspace.address = loaded->shape.selection.address();
  } catch (const host::HostError& e) {
    messages.showMessage(e.what());
    throw AnalysisStop(e.what());
  }
  workspace.nobs = loaded->shape.nobs;
  workspace.columnCount = loaded->shape.columnCount;
  if (loaded->message) {
    messages.showMessage(*loaded->message);
    throw LoadFailure(*loaded->message, workspace.nobs, workspace.columnCount, workspace.address);
  }

  const auto& rows = loaded->rows;
  workspace.values = RealVector(workspace.nobs);
  std::copy(rows.values.begin(), rows.values.end(), workspace.values.span().begin());
  if (workspace.columnCount >= 2) {
    workspace.dates = RealVector(workspace.nobs);
    std::copy(rows.dates.begin(), rows.dates.end(), workspace.dates.span().begin());
  }
  for (std::int32_t j = 1; j <= rows.rowsRead; ++j) {
    const double x = workspace.columnCount >= 2 ? workspace.dates[j] : static_cast<double>(j);
    workspace.slots.add(Slot::OBSY, x, workspace.values[j]);
  }
  return workspace;
}

}  // namespace orlenta::app
