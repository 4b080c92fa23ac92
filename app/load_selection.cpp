#include "app/load_selection.hpp"

#include <stdexcept>

namespace orlenta::app {

SelectionShape readSelectionShape(const host::HostApplication& host) {
  host::HostRange selection = host.selection();
  const std::int32_t nobs = selection.rowCount();
  const std::int32_t columnCount = selection.columnCount();
  return {std::move(selection), nobs, columnCount};
}

SelectionRows readSelectionRows(const host::HostRange& selection, std::int32_t nobs, std::int32_t columnCount) {
  SelectionRows rows;
  if (nobs < 1) return rows;
  const bool withDates = columnCount >= 2;
  rows.values.assign(static_cast<std::size_t>(nobs), 0.0);
  if (withDates) rows.dates.assign(static_cast<std::size_t>(nobs), 0.0);
  for (std::int32_t j = 1; j <= nobs; ++j) {
    const auto k = static_cast<std::size_t>(j - 1);
    try {
      if (withDates) {
        rows.dates[k] = selection.cells(j, 1).value();
        rows.values[k] = selection.cells(j, 2).value();
      } else {
        rows.values[k] = selection.cells(j, 1).value();
      }
    } catch (const host::HostLost&) {
      throw;  // no row can be read any more: not a failure of this row
    } catch (const std::exception& e) {
      rows.failedRow = j;
      rows.hostError = e.what();
      return rows;
    }
    rows.rowsRead = j;
  }
  return rows;
}

LoadedSelection loadSelection(const host::HostApplication& host) {
  LoadedSelection loaded{readSelectionShape(host), {}, std::nullopt};
  if (loaded.shape.nobs < 2) {
    loaded.message = arima::noSeriesMessage;
    return loaded;
  }
  loaded.rows = readSelectionRows(loaded.shape.selection, loaded.shape.nobs, loaded.shape.columnCount);
  if (loaded.rows.failedRow) loaded.message = loadFailureMessage;
  return loaded;
}

}  // namespace orlenta::app
