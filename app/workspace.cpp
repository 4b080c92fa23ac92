#include "app/workspace.hpp"

#include <algorithm>
#include <optional>
#include <utility>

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

void fillWorkspace(Workspace& workspace, std::int32_t nobs, std::int32_t columnCount, std::string address,
                   const SelectionRows& rows) {
  workspace.nobs = nobs;
  workspace.columnCount = columnCount;
  workspace.address = std::move(address);
  const bool withDates = columnCount >= 2;
  const auto count = static_cast<std::size_t>(std::max(nobs, 0));
  workspace.values = RealVector(nobs);
  std::copy_n(rows.values.begin(), std::min(count, rows.values.size()), workspace.values.span().begin());
  if (withDates) {
    workspace.dates = RealVector(nobs);
    std::copy_n(rows.dates.begin(), std::min(count, rows.dates.size()), workspace.dates.span().begin());
  }
  workspace.slots.clearAll();
  const std::int32_t plotted = std::min(rows.rowsRead, nobs);
  for (std::int32_t j = 1; j <= plotted; ++j) {
    workspace.slots.add(Slot::OBSY, withDates ? workspace.dates[j] : static_cast<double>(j), workspace.values[j]);
  }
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
  if (loaded->message) {
    messages.showMessage(*loaded->message);
    throw LoadFailure(*loaded->message, loaded->shape.nobs, loaded->shape.columnCount, workspace.address);
  }
  fillWorkspace(workspace, loaded->shape.nobs, loaded->shape.columnCount, workspace.address, loaded->rows);
  return workspace;
}

}  // namespace orlenta::app
