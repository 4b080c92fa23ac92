#include "cli/options.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "cli/export_target.hpp"
#include "cli/grid_options.hpp"
#include "cli/option_checks.hpp"
#include "cli/option_numbers.hpp"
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

bool isIndicator(Command c) { return c == Command::movavg || c == Command::rsi || c == Command::macd; }
bool isModelCommand(Command c) { return c == Command::estimate || c == Command::forecast; }

std::size_t searchRangeCount(Command c) { return c == Command::movavg ? 2 : 3; }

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
bool forMovavgOrMacd(Command c) { return c == Command::movavg || c == Command::macd; }
bool forRsi(Command c) { return c == Command::rsi; }
bool forMacd(Command c) { return c == Command::macd; }
bool forIndicator(Command c) { return isIndicator(c); }
bool forExport(Command c) { return c != Command::select; }
bool forSelect(Command c) { return c == Command::select; }
bool forRsiOrSelect(Command c) { return c == Command::rsi || c == Command::select; }

bool forEstimate(Command c) { return c == Command::estimate; }

constexpr std::array<OptionRule, 37> optionRules{{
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
    {"--horizon", Arity::value, forForecast},
    {"--origin", Arity::value, forForecast},
    {"--first", Arity::value, forMovavgOrMacd},
    {"--second", Arity::value, forMovavgOrMacd},
    {"--length", Arity::value, forRsi},
    {"--top", Arity::value, forRsiOrSelect},
    {"--bottom", Arity::value, forRsi},
    {"--envelope", Arity::value, forMacd},
    {"--search", Arity::optionalValue, forIndicator},
    {"--walk-forward", Arity::value, forIndicator},
    {"--in-sample", Arity::value, forIndicator},
    {"--max-ar", Arity::value, forSelect},
    {"--max-ma", Arity::value, forSelect},
    {"--max-sar", Arity::value, forSelect},
    {"--max-sma", Arity::value, forSelect},
    {"--period", Arity::value, forSelect},
    {"--criterion", Arity::value, forSelect},
    {"--progress", Arity::flag, forSelect},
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

// Applies one option with its value (empty for flags) to the options.
bool applyOption(std::string_view name, std::string_view value, BatchOptions& o, std::string& error) {
  auto& a = o.arima;
  auto& ind = o.indicator;
  std::int32_t checked = 0;
  if (isGridOption(name, o.command)) return applyGridOption(name, value, o, error);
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
  } else if (name == "--progress") {
    o.select.progress = true;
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
  } else if (name == "--first") {
    return toInt(name, value, ind.first, error);
  } else if (name == "--second") {
    return toInt(name, value, ind.second, error);
  } else if (name == "--length") {
    return toInt(name, value, ind.length, error);
  } else if (name == "--top") {
    return toInt(name, value, ind.top, error);
  } else if (name == "--bottom") {
    return toInt(name, value, ind.bottom, error);
  } else if (name == "--envelope") {
    return toInt(name, value, ind.envelope, error);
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

namespace {

template <std::size_t N>
std::vector<SearchRange> searchRanges(const std::array<IntRange, N>& ranges) {
  std::vector<SearchRange> out;
  for (const auto& r : ranges) out.push_back({r.from, r.to});
  return out;
}

}  // namespace

BatchOptions defaultOptions(Command command) {
  BatchOptions o;
  o.command = command;
  auto& ind = o.indicator;
  switch (command) {
    case Command::movavg:
      ind.first = app::movingAverageDefaults.first;
      ind.second = app::movingAverageDefaults.second;
      ind.ranges = searchRanges(app::movingAverageSearchDefaults);
      break;
    case Command::rsi:
      ind.length = app::rsiDefaults.length;
      ind.top = app::rsiDefaults.top;
      ind.bottom = app::rsiDefaults.bottom;
      ind.ranges = searchRanges(app::rsiSearchDefaults);
      break;
    case Command::macd:
      ind.first = app::macdDefaults.first;
      ind.second = app::macdDefaults.second;
      ind.envelope = app::macdDefaults.envelope;
      ind.ranges = searchRanges(app::macdSearchDefaults);
      break;
    default:
      break;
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
    const OptionRule* rule = findOption(name);
    if (rule == nullptr) return fail(result, "unknown option '" + name + "'");
    if (!rule->applies(*command)) {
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
  if (auto error = checkGridOptions(o)) return fail(result, *error);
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
