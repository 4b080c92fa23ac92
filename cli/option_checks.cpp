#include "cli/option_checks.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "arima/forecast.hpp"
#include "arima/model.hpp"
#include "toolkit/text/conversion.hpp"

namespace orlenta::cli {

namespace {

constexpr std::int64_t unbounded = std::numeric_limits<std::int64_t>::max();

// "OPTION: WHAT must be at least LOW (or: between LOW and HIGH), not VALUE".
std::optional<std::string> outside(std::string_view option, std::string_view what, std::int64_t value, std::int64_t low,
                                   std::int64_t high = unbounded) {
  if (value >= low && value <= high) return std::nullopt;
  std::string bound = high == unbounded ? "at least " + std::to_string(low)
                                        : "between " + std::to_string(low) + " and " + std::to_string(high);
  return std::string(option) + ": " + std::string(what) + " must be " + bound + ", not " + std::to_string(value);
}

// The value of an integer box kept as text; the parser has checked that it converts.
std::int64_t integerOf(const std::string& text) {
  try {
    return text::strToInt(text);
  } catch (const text::ConversionError&) {
    return 0;
  }
}

// A search range tests nothing when inverted; otherwise its lengths start at least at low.
std::optional<std::string> searchRangeOutside(const SearchRange& range, std::string_view what, std::int64_t low) {
  if (range.to < range.from) return std::nullopt;
  return outside("--search", what, range.from, low);
}

std::optional<std::string> refusedTransform(const TransformStep& step) {
  const std::string option = "--transform " + step.text;
  switch (step.kind) {
    case TransformKind::smooth:
      return outside(option, "the smoothing order", step.order, 0);
    case TransformKind::detrend:
      return outside(option, "the detrending degree", step.order, 0);
    case TransformKind::difference:
      return outside(option, "the difference lag", step.order, 1);
    case TransformKind::zigzag:
      if (std::isfinite(step.percent) && step.percent >= 0) return std::nullopt;
      return option + ": the zig-zag percentage must be a number of at least 0";
    case TransformKind::log:
      break;
  }
  return std::nullopt;
}

std::optional<std::string> refusedArimaNumber(Command command, const ArimaOptions& a) {
  if (command == Command::identify || command == Command::estimate) {
    if (auto e = outside("--lags", "the number of lags", integerOf(a.lags), 1)) return e;
  }
  if (command == Command::estimate || command == Command::forecast) {
    const std::int64_t backcast = std::llabs(integerOf(a.backcast));
    if (auto e = outside("--backcast", "the back-forecast length", backcast, 0, arima::maxBackcastLength)) return e;
  }
  if (command == Command::forecast) {
    if (auto e = outside("--horizon", "the number of forecasts", integerOf(a.horizon), 1, arima::maxForecastHorizon))
      return e;
    if (a.origin) return outside("--origin", "the forecast origin", integerOf(*a.origin), 1);
  }
  return std::nullopt;
}

// The parameters below their rule's minimum, then (with --search) the ranges starting below it.
std::optional<std::string> refusedIndicatorNumber(Command command, const IndicatorOptions& ind) {
  const auto rule = indicatorRule(command);
  if (!rule) return std::nullopt;
  return app::withIndicator(*rule, [&](const auto& indicator) -> std::optional<std::string> {
    const auto& parameters = indicator.parameters;
    for (std::size_t i = 0; i < parameters.size() && i < ind.parameters.size(); ++i) {
      if (!parameters[i].minimum) continue;
      const std::string option = "--" + std::string(parameters[i].key);
      if (auto e = outside(option, parameters[i].what, ind.parameters[i], *parameters[i].minimum)) return e;
    }
    if (!ind.search || ind.ranges.size() != parameters.size()) return std::nullopt;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      if (!parameters[i].minimum) continue;
      if (auto e = searchRangeOutside(ind.ranges[i], parameters[i].rangeWhat, *parameters[i].minimum)) return e;
    }
    return std::nullopt;
  });
}

}  // namespace

std::optional<std::string> refusedNumber(const BatchOptions& o) {
  for (const TransformStep& step : o.transforms) {
    if (auto e = refusedTransform(step)) return e;
  }
  if (auto e = refusedArimaNumber(o.command, o.arima)) return e;
  return refusedIndicatorNumber(o.command, o.indicator);
}

}  // namespace orlenta::cli
