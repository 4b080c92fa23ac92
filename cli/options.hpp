// The batch tool's command line: commands, their options with the dialogs' defaults, and parsing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/backtest_settings.hpp"
#include "app/dialog_defaults.hpp"
#include "app/indicators.hpp"
#include "app/transform_step.hpp"
#include "arima/order_selection.hpp"
#include "arima/reports/panel_texts.hpp"
#include "cli/plot_option.hpp"
#include "indicators/walk_forward.hpp"

namespace orlenta::cli {

enum class Command { identify, estimate, forecast, movavg, rsi, macd, transform, select };

std::string_view commandName(Command command);
std::optional<Command> commandFromName(std::string_view name);
// The rule of an indicator command (movavg, rsi, macd); none for the others.
std::optional<app::IndicatorRule> indicatorRule(Command command);

// One --transform step is one choice of the transformations dialog.
using app::TransformKind;
using app::TransformStep;

// The Box-Jenkins panels' boxes, as texts exactly as typed (the reports convert them).
struct ArimaOptions {
  std::string ar;
  std::string dif;
  std::string ma;
  bool constant = true;
  bool log = false;
  std::string backcast{arima::backcastDefault};
  std::string lags{arima::lagsDefault};
  std::string horizon{arima::horizonDefault};
  std::optional<std::string> origin;                // default: the number of observations
  arima::FitMethod method = arima::FitMethod::css;  // --method
  bool automaticStart = false;                      // estimate --start auto: the order selection's starts
};

// An inclusive range of a parameter search ("FROM", "TO").
struct SearchRange {
  std::int32_t from = 0;
  std::int32_t to = 0;
  friend bool operator==(const SearchRange&, const SearchRange&) = default;
};

struct IndicatorOptions {
  // The rule's parameters in its descriptor's order, each given as --KEY (movavg: --first,
  // --second; rsi: --length, --top, --bottom; macd: --first, --second, --envelope): the dialog's
  // defaults unless given.
  std::vector<std::int32_t> parameters;
  bool search = false;
  std::vector<SearchRange> ranges;                // the dialog's defaults unless --search gave others
  std::optional<WalkForwardOptions> walkForward;  // --walk-forward K[:anchored], --in-sample PERCENT
  std::optional<double> inSamplePercent;
  // --commission, --slippage, --objective, --min-trades, --periods-per-year (cli/cost_options.hpp)
  app::BacktestSettings backtest;
};

// select: the grid's bounds (unset: the engine's defaults), the criterion and the rows shown.
struct SelectOptions {
  arima::SelectionGrid grid;
  arima::SelectionCriterion criterion = arima::SelectionCriterion::aic;
  std::int32_t top = 10;
};

struct BatchOptions {
  Command command = Command::identify;
  std::string file;
  std::optional<std::string> sheet;
  std::optional<std::string> range;
  std::vector<TransformStep> transforms;
  bool json = false;
  bool series = false;
  bool progress = false;  // --progress: a long search's progress on stderr also when it is no terminal
  std::optional<std::string> exportPath;
  PlotOptions plot;
  ArimaOptions arima;
  IndicatorOptions indicator;
  SelectOptions select;
  int threads = 0;  // --threads: a search's worker threads; 0 leaves it to ORLENTA_THREADS or the machine
  bool eachColumn = false;           // --each-column: the command on every column of the sheet
  std::optional<std::string> table;  // --table FILE: that table as CSV (else JSON on stdout)
};

// Defaults of one command (the indicator lengths and search ranges differ by dialog).
BatchOptions defaultOptions(Command command);

struct ParseResult {
  enum class Kind { run, help, version, usageError };
  Kind kind = Kind::run;
  BatchOptions options;
  std::optional<Command> command;  // for help and usage errors: the command concerned, if known
  std::string error;               // usage errors: what is wrong
};

// Every command, in the order of the tool's help.
std::vector<Command> allCommands();

// One option a command takes, as typed, and whether a value follows it (shell completion).
struct OptionSpelling {
  std::string_view name;
  bool takesValue = false;
};
// The options of a command's command line, in the order of the option table.
std::vector<OptionSpelling> optionsOf(Command command);

// Parses argv[1..]: COMMAND FILE [options], or --help / --version, or COMMAND --help.
ParseResult parseCommandLine(const std::vector<std::string>& args);

// Parses one --transform STEP ("smooth:7", "log", ...); nullopt with a message when malformed.
std::optional<TransformStep> parseTransformStep(std::string_view text, std::string& error);

// Parses "A1:B1,A2:B2[,A3:B3]" into exactly `count` ranges.
std::optional<std::vector<SearchRange>> parseSearchRanges(std::string_view text, std::size_t count, std::string& error);

}  // namespace orlenta::cli
