#include "cli/grid_options.hpp"

#include <array>

#include "cli/option_numbers.hpp"

namespace orlenta::cli {

namespace {

constexpr std::array<std::string_view, 8> names{"--max-ar", "--max-ma",    "--max-sar",      "--max-sma",
                                                "--period", "--criterion", "--walk-forward", "--in-sample"};

// "K", "K:anchored" or "K:rolling".
bool parseWalkForward(std::string_view value, WalkForwardOptions& options, std::string& error) {
  const auto colon = value.find(':');
  if (!toInt("--walk-forward", value.substr(0, colon), options.windows, error)) return false;
  if (colon == std::string_view::npos) return true;
  const std::string_view mode = value.substr(colon + 1);
  if (mode != "anchored" && mode != "rolling") {
    error = "--walk-forward: '" + std::string(value) + "' is not K, K:anchored or K:rolling";
    return false;
  }
  options.anchored = mode == "anchored";
  return true;
}

}  // namespace

bool isGridOption(std::string_view name, Command command) {
  if (name == "--top") return command == Command::select;
  for (const auto n : names) {
    if (n == name) return true;
  }
  return false;
}

bool applyGridOption(std::string_view name, std::string_view value, BatchOptions& o, std::string& error) {
  auto& grid = o.select.grid;
  std::int32_t number = 0;
  if (name == "--criterion") {
    if (value != "aic" && value != "bic") {
      error = "--criterion: '" + std::string(value) + "' is not aic or bic";
      return false;
    }
    o.select.criterion = value == "aic" ? arima::SelectionCriterion::aic : arima::SelectionCriterion::bic;
    return true;
  }
  if (name == "--walk-forward") {
    WalkForwardOptions options = o.indicator.walkForward.value_or(WalkForwardOptions{});
    if (!parseWalkForward(value, options, error)) return false;
    o.indicator.walkForward = options;
    return true;
  }
  if (name == "--in-sample") {
    double percent = 0.0;
    if (!toFloat(name, value, percent, error)) return false;
    o.indicator.inSamplePercent = percent;
    return true;
  }
  if (!toInt(name, value, number, error)) return false;
  if (name == "--max-ar") {
    grid.maxAr = number;
  } else if (name == "--max-ma") {
    grid.maxMa = number;
  } else if (name == "--max-sar") {
    grid.maxSeasonalAr = number;
  } else if (name == "--max-sma") {
    grid.maxSeasonalMa = number;
  } else if (name == "--period") {
    grid.period = number;
  } else if (name == "--top") {
    if (number < 1) {
      error = "--top: the number of models shown must be at least 1";
      return false;
    }
    o.select.top = number;
  }
  return true;
}

std::optional<std::string> checkGridOptions(const BatchOptions& o) {
  if (o.indicator.inSamplePercent && !o.indicator.walkForward) return "option '--in-sample' needs --walk-forward";
  return std::nullopt;
}

}  // namespace orlenta::cli
