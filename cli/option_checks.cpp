#include "cli/option_checks.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "arima/fit_method.hpp"
#include "arima/forecast.hpp"
#include "arima/lag_parser.hpp"
#include "arima/model.hpp"
#include "arima/order_selection.hpp"
#include "arima/series_preparation.hpp"
#include "indicators/search_types.hpp"
#include "numeric/machine_threads.hpp"
#include "numeric/refusal.hpp"
#include "toolkit/text/conversion.hpp"
#include "transform/detrend.hpp"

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
      if (step.order < 0) return outside(option, "the detrending degree", step.order, 0);
      return outside(option, "the detrending degree", step.order, 0, maxDetrendDegree);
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
  if (command == Command::identify || command == Command::estimate || command == Command::select) {
    if (auto e = outside("--lags", "the number of lags", integerOf(a.lags), 1)) return e;
  }
  if (command == Command::estimate || command == Command::forecast || command == Command::select) {
    const std::int64_t backcast = std::llabs(integerOf(a.backcast));
    if (auto e = outside("--backcast", "the back-forecast length", backcast, 0, arima::maxBackcastLength)) return e;
  }
  if (command == Command::estimate && a.automaticStart && arima::isExactMethod(a.method)) {
    return "option '--start auto' needs --method css: the automatic start is that of the conditional fit";
  }
  if (command == Command::forecast) {
    if (auto e = outside("--horizon", "the number of forecasts", integerOf(a.horizon), 1, arima::maxForecastHorizon))
      return e;
    if (a.origin) return outside("--origin", "the forecast origin", integerOf(*a.origin), 1);
  }
  return std::nullopt;
}

// The walk-forward's window count and in-sample share, known before anything is read.
std::optional<std::string> refusedWalkForward(const IndicatorOptions& ind) {
  if (!ind.walkForward) return std::nullopt;
  if (auto e = outside("--walk-forward", "the number of windows", ind.walkForward->windows, 1)) return e;
  const double percent = ind.inSamplePercent.value_or(ind.walkForward->inSamplePercent);
  if (percent > 0.0 && percent < 100.0) return std::nullopt;
  return "--in-sample: the in-sample share must be above 0 and below 100 percent";
}

// The parameters below their rule's minimum, then (with --search) the ranges starting below it.
std::optional<std::string> refusedIndicatorNumber(Command command, const IndicatorOptions& ind) {
  if (auto e = refusedWalkForward(ind)) return e;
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

// Position-tests a second one core runs in the searches' kernels, measured on the moving-average
// search (the other rules run at about half of it): the base of the time a refused search names.
constexpr double positionTestsPerCoreSecond = 2e8;

std::string durationText(double seconds) {
  const auto rounded = [](double v) { return std::to_string(static_cast<std::int64_t>(std::llround(v))); };
  if (seconds < 120) return rounded(seconds) + " seconds";
  if (seconds < 7200) return rounded(seconds / 60) + " minutes";
  if (seconds < 172800) return rounded(seconds / 3600) + " hours";
  if (seconds < 2 * 31557600.0) return rounded(seconds / 86400) + " days";
  return rounded(seconds / 31557600.0) + " years";
}

// A search whose grid (times the walk-forward's windows) holds more tests than searchTestLimit.
std::optional<std::string> refusedSearchSize(const IndicatorOptions& ind, int threads) {
  if (!ind.search || ind.ranges.empty()) return std::nullopt;
  std::int64_t tests = 1;
  for (const SearchRange& r : ind.ranges)
    tests = saturatedProduct(tests, r.to >= r.from ? static_cast<std::int64_t>(r.to) - r.from + 1 : 0);
  if (ind.walkForward) tests = saturatedProduct(tests, ind.walkForward->windows);
  if (tests <= searchTestLimit) return std::nullopt;
  // The cores the search would run on: --threads, else ORLENTA_THREADS or what the process may use.
  const double cores = std::max(1, threads > 0 ? threads : parallel::defaultThreads());
  const double seconds = static_cast<double>(tests) * 1000.0 / (positionTestsPerCoreSecond * cores);
  return "--search: the ranges hold " + std::to_string(tests) + " tests, more than the " +
         std::to_string(searchTestLimit) + " a search may run (on 1000 positions about " + durationText(seconds) +
         " on " + std::to_string(static_cast<int>(cores)) + " cores)";
}

// The grid's bounds, period and size.
std::optional<std::string> refusedGrid(const BatchOptions& o) {
  if (o.command != Command::select) return std::nullopt;
  arima::SelectionRequest request;
  request.grid = o.select.grid;
  try {
    request.dif = arima::parseLagGroups(o.arima.dif, arima::LagTextKind::differencing, arima::difBoxName);
    arima::resolveSelectionGrid(request);
  } catch (const Refusal& e) {
    // A differencing text the parser refuses is the model's refusal, as for estimate.
    const std::string message = e.what();
    if (message.starts_with(arima::selectionRefusalPrefix)) return message;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> refusedNumber(const BatchOptions& o) {
  for (const TransformStep& step : o.transforms) {
    if (auto e = refusedTransform(step)) return e;
  }
  if (auto e = refusedArimaNumber(o.command, o.arima)) return e;
  if (auto e = refusedGrid(o)) return e;
  if (auto e = refusedIndicatorNumber(o.command, o.indicator)) return e;
  return refusedSearchSize(o.indicator, o.threads);
}

}  // namespace orlenta::cli
