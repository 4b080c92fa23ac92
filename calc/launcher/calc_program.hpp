// orlenta-calc: attaches to the user's Calc, registers the bridge, loads the add-in beside the
// program, offers Start in its window and in Calc, and runs the scripted steps of orlenta-sheet.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "calc/launcher/calc_session.hpp"
#include "host/loader/script_options.hpp"

namespace orlenta::calc::launcher {

struct CalcProgramOptions {
  sheet::desktop::ScriptOptions script;
  std::string pipeName = userPipeName();
  // The program that takes Start out of Calc should this one end without doing so (orlenta-calc
  // itself, run with --remove-menu-after); none when empty.
  std::filesystem::path watcherProgram;
};

// The arguments after the program's name: orlenta-sheet's, and --pipe NAME. Throws
// std::invalid_argument with a message.
[[nodiscard]] CalcProgramOptions parseCalcOptions(const std::vector<std::string>& arguments);
[[nodiscard]] std::string calcUsage();

// Runs the program in the QApplication that exists; returns the exit status.
int runCalcProgram(const CalcProgramOptions& options, const std::filesystem::path& addinPath);

}  // namespace orlenta::calc::launcher
