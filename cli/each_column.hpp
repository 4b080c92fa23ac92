// --each-column: a command of the batch tool run on every column of a sheet, in parallel across
// the series, written as one table with a row per series.
#pragma once

#include <iosfwd>

#include "cli/options.hpp"
#include "cli/run_terminal.hpp"

namespace orlenta::cli {

// The sheet's columns are series (a first column of dates, optional; a first row of names,
// optional). A series that fails is a row with its message. The table goes to --table as CSV,
// else to out as JSON. Exit status: 0 when every series succeeded, 1 otherwise or when the file
// could not be read (the message on err).
int runEachColumn(const BatchOptions& options, std::ostream& out, std::ostream& err, const RunTerminal& terminal);

}  // namespace orlenta::cli
