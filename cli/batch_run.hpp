// The batch tool from its arguments to its exit status: parse, open, load, transform, run, print.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/run_terminal.hpp"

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

}  // namespace orlenta::cli
