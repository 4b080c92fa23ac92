// The pictures of the commands for --plot, drawn into the context's chart (nothing without one).
#pragma once

#include <span>
#include <string>

#include "arima/autocorrelation.hpp"
#include "arima/forecast_report.hpp"
#include "cli/command_context.hpp"

namespace orlenta::cli {

// identify and estimate: the correlogram, titled with what it is of.
void drawCorrelogram(CommandContext& context, std::span<const arima::CorrelogramRow> rows, const std::string& subject);
// forecast: the fan.
void drawForecast(CommandContext& context, const arima::ForecastResult& result);
// movavg, rsi, macd, transform: the slots as the chart window shows them, split for rsi and macd.
void drawSlots(CommandContext& context);

}  // namespace orlenta::cli
