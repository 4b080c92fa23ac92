// The host program's command line: a workbook file and scripted steps, run in the order given.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orlenta::sheet::desktop {

struct ScriptStep {
  // set, press and popup act on the dialog on top (host/loader/dialog_steps.hpp).
  enum class Kind { select, start, menu, save, grab, set, press, popup };
  Kind kind;
  std::string argument;  // the range, the menu path, the file, NAME=TEXT, the caption or the item
  bool operator==(const ScriptStep&) const = default;
};

struct ScriptOptions {
  std::optional<std::string> file;
  std::vector<ScriptStep> steps;
  bool quit = false;  // unattended: messages to stderr, answered with their default button
  bool help = false;
};

// Reads the arguments after the program's name; throws std::invalid_argument with a message.
[[nodiscard]] ScriptOptions parseScriptOptions(const std::vector<std::string>& arguments);

[[nodiscard]] std::string scriptUsage();
// The lines of the usage for --set, --press and --popup (shared with orlenta-calc's).
[[nodiscard]] std::string dialogStepsUsage();

}  // namespace orlenta::sheet::desktop
