// The host program: registers its Application, loads the add-in beside it, shows the window,
// opens the file and runs the scripted steps.
#pragma once

#include <filesystem>

#include "host/loader/script_options.hpp"

namespace orlenta::sheet::desktop {

// Runs the program in the QApplication that exists; returns the exit status. The add-in is
// the library at addinPath (normally addinBesideProgram()).
int runSheetProgram(const ScriptOptions& options, const std::filesystem::path& addinPath);

}  // namespace orlenta::sheet::desktop
