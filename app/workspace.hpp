// The workspace of a run: the series loaded from the host's selection, the chart's slots and its
// title. Every dialog computes on the series plotted in OBSY.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/series_slots.hpp"
#include "host/host_application.hpp"
#include "numeric/arrays.hpp"
#include "numeric/message_sink.hpp"

namespace orlenta::app {

struct SelectionRows;

struct Workspace {
  std::int32_t nobs = 0;
  std::int32_t columnCount = 0;
  RealVector values;  // the observations as read, 1..nobs
  RealVector dates;   // with two or more columns, 1..nobs
  SeriesSlots slots;
  std::string address;  // the selection's Address
  std::string title;    // the chart title the last analysis wrote

  // The Y values plotted in OBSY, 1..nobs (what a dialog computes on).
  [[nodiscard]] RealVector workSeries() const;
  // The X values of OBSY.
  [[nodiscard]] std::vector<double> horizontal() const;
};

// Puts the rows read from a selection of nobs rows and columnCount columns into the workspace, as
// Start does: the counts and the address, values (and dates with two or more columns; an earlier
// load's stay otherwise) 1..nobs with 0 after the rows read, and OBSY holding the rows read; every
// other slot emptied, the title kept.
void fillWorkspace(Workspace& workspace, std::int32_t nobs, std::int32_t columnCount, std::string address,
                   const SelectionRows& rows);

// Reads the host's selection as Start does and plots it in OBSY. Throws LoadFailure with
// "No Range Selected!" or the load-failure message after showing it; a host failure on the
// selection itself throws AnalysisStop with the host's text after showing it.
Workspace loadWorkspace(const host::HostApplication& host, MessageSink& messages);

}  // namespace orlenta::app
