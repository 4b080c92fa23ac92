#include "cli/options.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "cli/cost_options.hpp"
#include "cli/export_target.hpp"
#include "cli/grid_options.hpp"
#include "cli/option_checks.hpp"
#include "cli/option_numbers.hpp"
#include "numeric/machine_threads.hpp"
#include "sheet/a1_address.hpp"
#include "toolkit/text/conversion.hpp"

namespace orlenta::cli {

namespace {

constexpr std::array<std::pair<Command, std::string_view>, 8> commandNames{{
    {Command::identify, "identify"},
    {Command::estimate, "estimate"},
    {Command::forecast, "forecast"},
    {Command::movavg, "movavg"},
    {Command::rsi, "rsi"},
    {Command::macd, "macd"},
    {Command::transform, "transform"},
    {Command::select, "select"},
}};

bool isIndicator(Command c) { return indicatorRule(c).has_value(); }
bool isModelCommand(Command c) { return c == Command::estimate || c == Command::forecast; }

std::size_t searchRangeCount(Command c) {
  return app::withIndicator(*indicatorRule(c), [](const auto& indicator) { return indicator.parameterCount; });
}

// The position of --KEY among the parameters of the command's rule, if it has one.
std::optional<std::size_t> parameterOption(Command c, std::string_view name) {
  const auto rule = indicatorRule(c);
  if (!rule || !name.starts_with("--")) return std::nullopt;
  return app::withIndicator(*rule, [&](const auto& indicator) { return indicator.parameterIndex(name.substr(2)); });
}

// Whether --KEY is a parameter of any rule.
bool isParameterOption(std::string_view name) {
  bool found = false;
  app::forEachIndicator([&](const auto& indicator) {
    found = found || (name.starts_with("--") && indicator.parameterIndex(name.substr(2)));
  });
  return found;
}

// More worker threads than this is a typing error, not a machine.
constexpr int maxThreads = 4096;

enum class Arity { flag, value, optionalValue };

struct OptionRule {
  std::string_view name;
  Arity arity;
  bool (*applies)(Command);
};

bool always(Command) { return true; }
bool forIdentifyOrModel(Command c) { return c == Command::identify || isModelCommand(c) || c == Command::select; }
bool forModel(Command c) { return isModelCommand(c); }
bool forModelOrSelect(Command c) { return isModelCommand(c) || c == Command::select; }
bool forEstimateOrIdentify(Command c) {
  return c == Command::identify || c == Command::estimate || c == Command::select;
}
bool forForecast(Command c) { return c == Command::forecast; }
bool forIndicator(Command c) { return isIndicator(c); }
bool forExport(Command c) { return c != Command::select; }
bool forSelect(Command c) { return c == Command::select; }
bool forSearch(Command c) { return isIndicator(c) || c == Command::select; }
bool forEachColumn(Command c) { return c != Command::transform; }
bool forForecastOrSelect(Command c) { return c == Command::forecast || c == Command::select; }
bool forEstimate(Command c) { return c == Command::estimate; }

// The indicator rules' parameters (--first, --length...) are options of their commands besides these.
constexpr std::array<OptionRule, 41> optionRules{{
    {"--sheet", Arity::value, always},
    {"--range", Arity::value, always},
    {"--transform", Arity::value, always},
    {"--json", Arity::flag, always},
    {"--series", Arity::flag, always},
    {"--export", Arity::value, forExport},
    {"--plot", Arity::value, always},
    {"--size", Arity::value, always},
    {"--help", Arity::flag, always},
    {"--dif", Arity::value, forIdentifyOrModel},
    {"--log", Arity::flag, forIdentifyOrModel},
    {"--lags", Arity::value, forEstimateOrIdentify},
    {"--ar", Arity::value, forModel},
    {"--ma", Arity::value, forModel},
    {"--no-constant", Arity::flag, forModelOrSelect},
    {"--backcast", Arity::value, forModelOrSelect},
    {"--method", Arity::value, forModelOrSelect},
    {"--horizon", Arity::value, forForecastOrSelect},
    {"--origin", Arity::value, forForecast},
    {"--top", Arity::value, forSelect},
    {"--search", Arity::optionalValue, forIndicator},
    {"--walk-forward", Arity::value, forIndicator},
    {"--in-sample", Arity::value, forIndicator},
    {"--commission", Arity::value, forIndicator},
    {"--slippage", Arity::value, forIndicator},
    {"--objective", Arity::value, forIndicator},
    {"--min-trades", Arity::value, forIndicator},
    {"--periods-per-year", Arity::value, forIndicator},
    {"--progress", Arity::flag, forSearch},
    {"--max-ar", Arity::value, forSelect},
    {"--max-ma", Arity::value, forSelect},
    {"--max-sar", Arity::value, forSelect},
    {"--max-sma", Arity::value, forSelect},
    {"--period", Arity::value, forSelect},
    {"--criterion", Arity::value, forSelect},
    {"--threads", Arity::value, forSearch},
    {"--each-column", Arity::flag, forEachColumn},
    {"--table", Arity::value, forEachColumn},
    {"--start", Arity::value, forEstimate},
    {"-h", Arity::flag, always},
    {"--version", Arity::flag, always},
}};

const OptionRule* findOption(std::string_view name) {
  for (const auto& rule : optionRules) {
    if (rule.name == name) return &rule;
  }
  return nullptr;
}

// A token that can be the value of --search: ranges such as "5:25,10:35".
bool looksLikeRanges(std::string_view token) {
  if (token.empty() || token.find(':') == std::string_view::npos) return false;
  const char c = token[0];
  return (c >= '0' && c <= '9') || c == ' ' || c == '+' || (c == '-' && token.size() > 1 && token[1] != '-');
}

// --each-column runs a command on every column and writes one table: what it does not take.
std::optional<std::string> eachColumnProblem(const BatchOptions& o) {
  if (!o.eachColumn) {
    if (o.table) return "--table: only with --each-column";
    if (o.command == Command::select && o.arima.horizon != arima::horizonDefault) {
      return "--horizon: select takes it only with --each-column (the best model's forecasts)";
    }
    return std::nullopt;
  }
  if (o.range) return "--range: --each-column reads every column of the sheet";
  if (o.exportPath || o.plot.requested() || o.series) return "--export, --plot and --series: not with --each-column";
  if (o.indicator.walkForward) return "--walk-forward: not with --each-column";
  return std::nullopt;
}

// Applies one option with its value (empty for flags) to the options.
bool applyOption(std::string_view name, std::string_view value, BatchOptions& o, std::string& error) {
  auto& a = o.arima;
  auto& ind = o.indicator;
  std::int32_t checked = 0;
  if (isGridOption(name, o.command)) return applyGridOption(name, value, o, error);
  if (isCostOption(name)) return applyCostOption(name, value, o, error);
  if (const auto parameter = parameterOption(o.command, name)) {
    return toInt(name, value, ind.parameters[*parameter], error);
  }
  if (name == "--sheet") {
    o.sheet = std::string(value);
  } else if (name == "--range") {
    if (!sheet::parseRangeAddress(value)) {
      error = "--range: '" + std::string(value) + "' is not a range such as A2:B145";
      return false;
    }
    o.range = std::string(value);
  } else if (name == "--transform") {
    auto step = parseTransformStep(value, error);
    if (!step) return false;
    o.transforms.push_back(*step);
  } else if (name == "--json") {
    o.json = true;
  } else if (name == "--series") {
    o.series = true;
  } else if (name == "--progress") {
    o.progress = true;
  } else if (name == "--each-column") {
    o.eachColumn = true;
  } else if (name == "--table") {
    if (value.empty()) {
      error = "--table: the output file name is empty";
      return false;
    }
    o.table = std::string(value);
  } else if (name == "--export") {
    if (value.empty()) {
      error = "--export: the output file name is empty";
      return false;
    }
    if (auto problem = exportNameProblem(value)) {
      error = *problem;
      return false;
    }
    o.exportPath = std::string(value);
  } else if (name == "--plot" || name == "--size") {
    return applyPlotOption(name, value, o.plot, error);
  } else if (name == "--dif") {
    a.dif = std::string(value);
  } else if (name == "--ar") {
    a.ar = std::string(value);
  } else if (name == "--ma") {
    a.ma = std::string(value);
  } else if (name == "--log") {
    a.log = true;
  } else if (name == "--no-constant") {
    a.constant = false;
  } else if (name == "--start") {
    if (value != "fixed" && value != "auto") {
      error = "--start: '" + std::string(value) + "' is not fixed or auto";
      return false;
    }
    a.automaticStart = value == "auto";
  } else if (name == "--method") {
    const auto method = arima::fitMethodFromName(value);
    if (!method) {
      error = "--method: '" + std::string(value) + "' is not css, ml or css-ml";
      return false;
    }
    a.method = *method;
  } else if (name == "--lags" || name == "--backcast" || name == "--horizon" || name == "--origin") {
    if (!toInt(name, value, checked, error)) return false;
    if (name == "--lags") {
      a.lags = std::string(value);
    } else if (name == "--backcast") {
      a.backcast = std::string(value);
    } else if (name == "--horizon") {
      a.horizon = std::string(value);
    } else {
      a.origin = std::string(value);
    }
  } else if (name == "--threads") {
    const auto threads = parallel::threadsFromText(std::string(value).c_str());
    if (!threads || *threads > maxThreads) {
      error =
          "--threads: '" + std::string(value) + "' is not a number of threads from 1 to " + std::to_string(maxThreads);
      return false;
    }
    o.threads = *threads;
  } else if (name == "--search") {
    ind.search = true;
    if (!value.empty()) {
      auto ranges = parseSearchRanges(value, searchRangeCount(o.command), error);
      if (!ranges) {
        error = "--search: " + error;
        return false;
      }
      ind.ranges = *ranges;
    }
  }
  return true;
}

}  // namespace

std::vector<Command> allCommands() {
  std::vector<Command> out;
  out.reserve(commandNames.size());
  for (const auto& [c, name] : commandNames) out.push_back(c);
  return out;
}

std::vector<OptionSpelling> optionsOf(Command command) {
  std::vector<OptionSpelling> out;
  for (const auto& rule : optionRules) {
    if (rule.applies(command)) out.push_back({rule.name, rule.arity == Arity::value});
  }
  return out;
}

std::string_view commandName(Command command) {
  for (const auto& [c, name] : commandNames) {
    if (c == command) return name;
  }
  return {};
}

std::optional<Command> commandFromName(std::string_view name) {
  for (const auto& [c, n] : commandNames) {
    if (n == name) return c;
  }
  return std::nullopt;
}

std::optional<app::IndicatorRule> indicatorRule(Command command) {
  std::optional<app::IndicatorRule> rule;
  app::forEachIndicator([&](const auto& indicator) {
    if (indicator.command == commandName(command)) rule = indicator.rule;
  });
  return rule;
}

namespace {

template <std::size_t N>
std::vector<SearchRange> searchRanges(const std::array<IntRange, N>& ranges) {
  std::vector<SearchRange> out;
  out.reserve(N);
  for (const auto& r : ranges) out.push_back({r.from, r.to});
  return out;
}

}  // namespace

BatchOptions defaultOptions(Command command) {
  BatchOptions o;
  o.command = command;
  if (const auto rule = indicatorRule(command)) {
    app::withIndicator(*rule, [&](const auto& indicator) {
      for (std::size_t i = 0; i < indicator.parameterCount; ++i) {
        o.indicator.parameters.push_back(indicator.value(indicator.defaults, i));
      }
      o.indicator.ranges = searchRanges(indicator.searchDefaults);
    });
  }
  return o;
}

std::optional<TransformStep> parseTransformStep(std::string_view text, std::string& error) {
  const auto colon = text.find(':');
  const std::string_view name = text.substr(0, colon);
  const bool hasArgument = colon != std::string_view::npos;
  const std::string_view argument = hasArgument ? text.substr(colon + 1) : std::string_view{};
  TransformStep step;
  step.text = std::string(text);
  const std::string option = "--transform " + std::string(text);
  // The transformations dialog's defaults stand when no number is given.
  if (name == "smooth" || name == "detrend" || name == "difference") {
    step.kind = name == "smooth"    ? TransformKind::smooth
                : name == "detrend" ? TransformKind::detrend
                                    : TransformKind::difference;
    step.order = name == "smooth"    ? app::smoothOrderDefault
                 : name == "detrend" ? app::detrendDegreeDefault
                                     : app::differenceLagDefault;
    if (hasArgument && !toInt(option, argument, step.order, error)) return std::nullopt;
    return step;
  }
  if (name == "zigzag") {
    step.kind = TransformKind::zigzag;
    step.percent = app::zigZagPercentDefault;
    if (hasArgument && !toFloat(option, argument, step.percent, error)) return std::nullopt;
    return step;
  }
  if (name == "log" && !hasArgument) {
    step.kind = TransformKind::log;
    return step;
  }
  error = "--transform: unknown transformation '" + std::string(text) +
          "' (smooth:K, detrend:P, difference:D, log, zigzag:P)";
  return std::nullopt;
}

std::optional<std::vector<SearchRange>> parseSearchRanges(std::string_view text, std::size_t count,
                                                          std::string& error) {
  std::vector<SearchRange> ranges;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto comma = text.find(',', start);
    const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
    const std::string part(text.begin() + static_cast<std::ptrdiff_t>(start),
                           text.begin() + static_cast<std::ptrdiff_t>(std::max(start, end)));
    const auto colon = part.find(':');
    if (colon == std::string_view::npos) {
      error = "'" + part + "' is not a range FROM:TO";
      return std::nullopt;
    }
    SearchRange range;
    const std::string_view view(part);
    if (!toInt("FROM", view.substr(0, colon), range.from, error) ||
        !toInt("TO", view.substr(colon + 1), range.to, error)) {
      return std::nullopt;
    }
    ranges.push_back(range);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (ranges.size() != count) {
    error = "expected " + std::to_string(count) + " ranges FROM:TO separated by commas, got " +
            std::to_string(ranges.size());
    return std::nullopt;
  }
  return ranges;
}

namespace {

void fail(ParseResult& result, std::string message) {
  result.kind = ParseResult::Kind::usageError;
  result.error = std::move(message);
}

void parseInto(const std::vector<std::string>& args, ParseResult& result) {
  if (args.empty()) return fail(result, "no command given");
  const std::string& first = args.front();
  if (first == "--help" || first == "-h" || first == "help") {
    result.kind = ParseResult::Kind::help;
    if (first == "help" && args.size() > 1) result.command = commandFromName(args[1]);
    return;
  }
  if (first == "--version") {
    result.kind = ParseResult::Kind::version;
    return;
  }
  const auto command = commandFromName(first);
  if (!command) return fail(result, "unknown command '" + first + "'");
  result.command = command;
  result.options = defaultOptions(*command);
  BatchOptions& o = result.options;

  bool fileSeen = false;
  bool optionsEnded = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& token = args[i];
    if (optionsEnded || token.empty() || token[0] != '-' || token == "-") {
      if (fileSeen) return fail(result, "unexpected argument '" + token + "'");
      o.file = token;
      fileSeen = true;
      continue;
    }
    if (token == "--") {
      optionsEnded = true;
      continue;
    }
    const auto equals = token.find('=');
    const std::string name = token.substr(0, equals);
    const OptionRule* found = findOption(name);
    if (found == nullptr && !isParameterOption(name)) return fail(result, "unknown option '" + name + "'");
    // A parameter of the command's rule takes a value, like --first.
    static constexpr OptionRule parameterRule{"", Arity::value, always};
    const OptionRule* rule = found != nullptr && found->applies(*command) ? found
                             : parameterOption(*command, name)            ? &parameterRule
                                                                          : nullptr;
    if (rule == nullptr) {
      return fail(result, "option '" + name + "' does not apply to " + std::string(commandName(*command)));
    }
    if (name == "--help" || name == "-h") {
      result.kind = ParseResult::Kind::help;
      return;
    }
    if (name == "--version") {
      result.kind = ParseResult::Kind::version;
      return;
    }
    std::string value;
    switch (rule->arity) {
      case Arity::flag:
        if (equals != std::string::npos) return fail(result, "option '" + name + "' takes no value");
        break;
      case Arity::value:
        if (equals != std::string::npos) {
          value = token.substr(equals + 1);
        } else if (i + 1 < args.size()) {
          value = args[++i];
        } else {
          return fail(result, "option '" + name + "' needs a value");
        }
        break;
      case Arity::optionalValue:
        if (equals != std::string::npos) {
          value = token.substr(equals + 1);
          if (value.empty()) return fail(result, "option '" + name + "=' needs a value");
        } else if (i + 1 < args.size() && looksLikeRanges(args[i + 1])) {
          value = args[++i];
        }
        break;
    }
    std::string error;
    if (!applyOption(name, value, o, error)) return fail(result, error);
  }
  if (!fileSeen) return fail(result, "no workbook FILE given");
  if (auto problem = eachColumnProblem(o)) return fail(result, *problem);
  if (auto error = checkGridOptions(o)) return fail(result, *error);
  if (auto error = checkCostOptions(o)) return fail(result, *error);
  if (auto problem = plotOptionsProblem(o.plot); !problem.empty()) return fail(result, problem);
  if (auto refused = refusedNumber(o)) return fail(result, *refused);
}

}  // namespace

ParseResult parseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  parseInto(args, result);
  return result;
}

}  // namespace orlenta::cli
