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
    } else if (argument == "--set") {
      const std::string assignment = value("NAME=TEXT, such as Edit1=20");
      const std::size_t equals = assignment.find('=');
      if (equals == 0 || equals == std::string::npos) {
        throw std::invalid_argument("--set needs NAME=TEXT, such as Edit1=20, not \"" + assignment + "\"");
      }
      options.steps.push_back({Kind::set, assignment});
    } else if (argument == "--press") {
      options.steps.push_back({Kind::press, value("a button's caption such as GRAPH")});
    } else if (argument == "--popup") {
      options.steps.push_back({Kind::popup, value("a popup menu item such as Estimation")});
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
         "                     [--set NAME=TEXT] [--press CAPTION] [--popup ITEM]...\n"
         "                     [--save OUT.xlsx] [--grab OUT.png] [--quit]\n"
         "Opens FILE (CSV, XLSX or ODS) and runs the steps in the order given:\n"
         "  --select RANGE  select a range such as A2:B145 or Sheet1!A2:B145\n"
         "  --start         run the macro Start (charts the selection in Orlenta)\n"
         "  --menu PATH     run an item of the chart window by its captions or hint; repeatable\n" +
         dialogStepsUsage() +
         "  --save OUT      save the workbook as XLSX\n"
         "  --grab OUT.png  write the chart window as an image\n"
         "  --quit          quit after the steps; messages go to stderr, answered with their\n"
         "                  default button; dialogs still open are closed with Cancel;\n"
         "                  exit status 0 on success, 1 when a step failed\n";
}

std::string dialogStepsUsage() {
  return "  --set NAME=TEXT fill a box of the dialog on top, named as Edit1 or by its caption\n"
         "                  (a check box takes on or off, a choice its item)\n"
         "  --press CAPTION press a button of the dialog on top, such as GRAPH, GO! or OK\n"
         "  --popup ITEM    pick an item of the dialog's popup menu, such as Estimation\n";
}

}  // namespace orlenta::sheet::desktop
