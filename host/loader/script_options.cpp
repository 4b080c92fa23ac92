#include "host/loader/script_options.hpp"

#include <stdexcept>

namespace orlenta::sheet::desktop {

ScriptOptions parseScriptOptions(const std::vector<std::string>& arguments) {
  ScriptOptions options;
  using Kind = ScriptStep::Kind;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    auto value = [&](const std::string& what) {
      if (i + 1 >= arguments.size()) throw std::invalid_argument(argument + " needs " + what);
      return arguments[++i];
    };
    if (argument == "--select") {
      options.steps.push_back({Kind::select, value("a range such as A2:B145")});
    } else if (argument == "--start") {
      options.steps.push_back({Kind::start, {}});
    } else if (argument == "--menu") {
      options.steps.push_back({Kind::menu, value("a menu item such as \"Action/On Sheet\"")});
    } else if (argument == "--save") {
      options.steps.push_back({Kind::save, value("a file name such as out.xlsx")});
    } else if (argument == "--grab") {
      options.steps.push_back({Kind::grab, value("a file name such as chart.png")});
    } else if (argument == "--quit") {
      options.quit = true;
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--") {
      if (i + 1 < arguments.size()) {
        if (options.file) throw std::invalid_argument("only one workbook file can be opened");
        options.file = arguments[++i];
      }
    } else if (argument.starts_with("-") && argument != "-") {
      throw std::invalid_argument("unknown option " + argument);
    } else {
      if (options.file) throw std::invalid_argument("only one workbook file can be opened");
      options.file = argument;
    }
  }
  return options;
}

std::string scriptUsage() {
  return "usage: orlenta-sheet [FILE] [--select RANGE] [--start] [--menu \"Action/On Sheet\"]...\n"
         "                     [--save OUT.xlsx] [--grab OUT.png] [--quit]\n"
         "Opens FILE (CSV, XLSX or ODS) and runs the steps in the order given:\n"
         "  --select RANGE  select a range such as A2:B145 or Sheet1!A2:B145\n"
         "  --start         run the macro Start (charts the selection in Orlenta)\n"
         "  --menu PATH     run an item of the chart window by its captions or hint; repeatable\n"
         "  --save OUT      save the workbook as XLSX\n"
         "  --grab OUT.png  write the chart window as an image\n"
         "  --quit          quit after the steps; messages go to stderr, answered with their\n"
         "                  default button; exit status 0 on success, 1 when a step failed\n";
}

}  // namespace orlenta::sheet::desktop
