// Reading the host's selection into a series, as `Start` does: shape, then the rows one by one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "arima/series_input.hpp"
#include "host/host_application.hpp"

namespace orlenta::app {

inline constexpr const char* loadFailureMessage =
    "Pease Select 1 or 2 Columns : \rFirst Column must be Dates and \rSecond Column must contain the \ractual data.";

// The selection and its size: the Selection's Address and its Rows and Columns counts, read
// before any cell. Host failures throw host::HostError.
struct SelectionShape {
  host::HostRange selection;
  std::int32_t nobs = 0;
  std::int32_t columnCount = 0;
};

SelectionShape readSelectionShape(const host::HostApplication& host);

// The rows read, after the size checks, the way Start fills the chart. With two or more
// columns, dates[j] comes from column 1 and values[j] from column 2, and the points are
// (dates[j], values[j]); with one column, values[j] from column 1 and the points are
// (j, values[j]). Columns after the second are never read.
struct SelectionRows {
  std::vector<double> values;  // nobs elements; those after the rows read stay 0
  std::vector<double> dates;   // nobs elements with two or more columns, else empty
  std::int32_t rowsRead = 0;   // points plotted: rows read completely before any failure
  // Set when a cell could not be read: the row (1-based within the selection) and the host's text.
  std::optional<std::int32_t> failedRow;
  std::string hostError;
};

// Reads rows 1..nobs of the selection with `Cells` (property get when the host's excel8Calls is
// set, method otherwise) and `Value`. A failing call ends the reading; it is reported in the
// result, never thrown, except a host::HostLost (the host itself has ended). nobs must be at
// least 2.
SelectionRows readSelectionRows(const host::HostRange& selection, std::int32_t nobs, std::int32_t columnCount);

// Both steps, with Start's outcome: no message when every row was read, arima::noSeriesMessage
// for fewer than 2 rows (nothing read), loadFailureMessage when a cell failed.
struct LoadedSelection {
  SelectionShape shape;
  SelectionRows rows;
  std::optional<std::string> message;
  [[nodiscard]] bool complete() const { return !message.has_value(); }
};

LoadedSelection loadSelection(const host::HostApplication& host);

}  // namespace orlenta::app
