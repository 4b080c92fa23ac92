// Help texts of the batch tool and of each command.
#pragma once

#include <string>

#include "cli/options.hpp"

namespace orlenta::cli {

// The tool's overview: synopsis, commands and common options.
std::string toolUsage();
// One command's synopsis, its options with their defaults, and the common options.
std::string commandUsage(Command command);
// "orlenta-batch VERSION".
std::string versionText();

}  // namespace orlenta::cli
