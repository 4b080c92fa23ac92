// The pictures of the commands for --plot, drawn into the context's chart (nothing without one).
#pragma once

#include <span>
#include <string>

#include "app/pictures/equity_picture.hpp"
#include "arima/autocorrelation.hpp"
#include "arima/reports/forecast_report.hpp"
#include "cli/command_context.hpp"
#include "indicators/backtest_report.hpp"

namespace orlenta::cli {

// identify and estimate: the correlogram, titled with what it is of.
void drawCorrelogram(CommandContext& context, std::span<const arima::CorrelogramRow> rows, const std::string& subject);
// forecast: the fan.
void drawForecast(CommandContext& context, const arima::ForecastResult& result);
// transform: the slots as the chart window shows them.
void drawSlots(CommandContext& context);
// movavg, rsi, macd: the slots as the chart window shows them (split for rsi and macd) over the
// equity of the graphed run and, with a walk-forward, its joined out-of-sample equity.
void drawBacktest(CommandContext& context, const BacktestReport& report,
                  const pictures::WalkForwardEquity* walkForward);

}  // namespace orlenta::cli
