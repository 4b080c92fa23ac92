#include "cli/option_checks.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "arima/forecast.hpp"
#include "arima/model.hpp"
#include "arima/order_selection.hpp"
#include "numeric/refusal.hpp"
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
  if (command == Command::identify || command == Command::estimate || command == Command::select) {
    if (auto e = outside("--lags", "the number of lags", integerOf(a.lags), 1)) return e;
  }
  if (command == Command::estimate || command == Command::forecast || command == Command::select) {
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

std::optional<std::string> refusedIndicatorNumber(Command command, const IndicatorOptions& ind) {
  const auto& r = ind.ranges;
  switch (command) {
    case Command::movavg:
      if (auto e = outside("--first", "the first average length", ind.first, 1)) return e;
      if (auto e = outside("--second", "the second average length", ind.second, 1)) return e;
      if (!ind.search || r.size() != 2) return std::nullopt;
      if (auto e = searchRangeOutside(r[0], "the first average lengths", 1)) return e;
      return searchRangeOutside(r[1], "the second average lengths", 1);
    case Command::rsi:
      if (auto e = outside("--length", "the RSI length", ind.length, 2)) return e;
      if (!ind.search || r.size() != 3) return std::nullopt;
      return searchRangeOutside(r[0], "the RSI lengths", 2);
    case Command::macd:
      if (auto e = outside("--first", "the first average length", ind.first, 1)) return e;
      if (auto e = outside("--second", "the second average length", ind.second, 1)) return e;
      if (auto e = outside("--envelope", "the envelope length", ind.envelope, 1)) return e;
      if (!ind.search || r.size() != 3) return std::nullopt;
      if (auto e = searchRangeOutside(r[0], "the first average lengths", 1)) return e;
      if (auto e = searchRangeOutside(r[1], "the second average lengths", 1)) return e;
      return searchRangeOutside(r[2], "the envelope lengths", 1);
    default:
      return std::nullopt;
  }
}

// The grid's bounds, period and size.
std::optional<std::string> refusedGrid(const BatchOptions& o) {
  if (o.command != Command::select) return std::nullopt;
  arima::SelectionRequest request;
  request.difText = o.arima.dif;
  request.grid = o.select.grid;
  try {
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
  return refusedIndicatorNumber(o.command, o.indicator);
}

}  // namespace orlenta::cli
