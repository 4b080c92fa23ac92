// The batch tool from its arguments to its exit status: parse, open, load, transform, run, print.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/options.hpp"
#include "cli/run_terminal.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::cli {

class PictureWriter;

inline constexpr int exitSuccess = 0;
inline constexpr int exitAnalysisStopped = 1;
inline constexpr int exitUsage = 2;

// args are argv[1..]. Text or JSON goes to out, messages and usage errors to err. colour: red
// report rows in terminal colours (stdout is a terminal). pictures draws --plot (none: --plot fails).
int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool colour,
             PictureWriter* pictures = nullptr);
// The same with the terminal described in full: progress of long searches, Ctrl-C, a cancel flag.
int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const RunTerminal& terminal,
             PictureWriter* pictures = nullptr);

// A series held in memory, run as if it were the selection of a workbook: values (and dates, one
// per value, as date serials) and the address its reports name.
struct SeriesData {
  std::span<const double> values;
  std::span<const double> dates;  // empty: a single column of values
  std::string address;
};

// What a command made of one series: the JSON document and the text the batch tool prints, and
// the failure (the stop message or the error) when it did not succeed.
struct SeriesRun {
  std::string json;
  std::string text;
  std::optional<std::string> failure;
  [[nodiscard]] bool succeeded() const { return !failure.has_value(); }
};

// Runs the command of the options (their file only names the series in the JSON) on the series:
// the --transform steps, then the command, exactly as runBatch on a workbook holding the series.
// Export and --plot are refused. Never throws but for a lack of memory.
SeriesRun runOnSeries(const BatchOptions& options, const SeriesData& series, const RunTerminal& terminal);
// The same with the texts' locale settings given (read once for many series).
SeriesRun runOnSeries(const BatchOptions& options, const SeriesData& series, const RunTerminal& terminal,
                      const text::LocaleSettings& locale);

}  // namespace orlenta::cli
