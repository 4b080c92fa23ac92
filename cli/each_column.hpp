// --each-column: a command of the batch tool run on every column of a sheet, in parallel across
// the series, written as one table with a row per series.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/options.hpp"
#include "cli/run_terminal.hpp"
#include "cli/series_table.hpp"

namespace orlenta::cli {

// One series of a table: its name, the address its reports name, values and dates (empty: none),
// or why it could not be read.
struct NamedSeries {
  std::string name;
  std::string address;
  std::vector<double> values;
  std::vector<double> dates;
  std::optional<std::string> problem;
};

// The command of the options on every series, in parallel across the series on terminal.threads
// workers (0: one per hardware thread), each series' own search on its task's thread: one row per
// series in their order, a failed series a row with its message, and a series left out by the
// cancel flag a row "stopped".
std::vector<TableRow> runSeriesTable(const BatchOptions& options, const std::vector<NamedSeries>& series,
                                     const RunTerminal& terminal);

// The sheet's columns are series (a first column of dates, optional; a first row of names,
// optional). A series that fails is a row with its message. The table goes to --table as CSV,
// else to out as JSON. Exit status: 0 when every series succeeded, 1 otherwise or when the file
// could not be read (the message on err).
int runEachColumn(const BatchOptions& options, std::ostream& out, std::ostream& err, const RunTerminal& terminal);

}  // namespace orlenta::cli
