#include "indicators/backtest_report.hpp"

#include "indicators/averages.hpp"
#include "indicators/backtest_runs.hpp"
#include "indicators/span_checks.hpp"

namespace orlenta {
namespace {

void checkSeries(const RealVector& workSeries, const RealVector& values, std::int32_t nobs) {
  requireCount(nobs, workSeries.size(), "Series");
  requireCount(nobs, values.size(), "Price series");
}

}  // namespace

BacktestReport crossoverReport(const RealVector& prices, std::int32_t first, std::int32_t last, const RealVector& lineA,
                               const RealVector& lineB, const TradingCosts& costs) {
  checkTradingCosts(costs);
  if (last < first) return backtest::flat(first, last, costs);
  checkBacktestSpan(first, last, prices, "Price series");
  checkBacktestSpan(first, last, lineA, "First line");
  checkBacktestSpan(first, last, lineB, "Second line");
  return backtest::crossover(prices.data(), lineA.data(), lineB.data(), first, last, costs);
}

BacktestReport bandReport(const RealVector& prices, const RealVector& oscillator, std::int32_t first, std::int32_t last,
                          std::int32_t top, std::int32_t bottom, const TradingCosts& costs) {
  checkTradingCosts(costs);
  if (last < first) return backtest::flat(first, last, costs);
  checkBacktestSpan(first, last, prices, "Price series");
  checkBacktestSpan(first, last, oscillator, "Oscillator");
  return backtest::band(prices.data(), oscillator.data(), first, last, static_cast<double>(top),
                        static_cast<double>(bottom), costs);
}

BacktestReport movingAverageReport(const RealVector& workSeries, const RealVector& values, std::int32_t nobs,
                                   MovingAverageLengths lengths, const TradingCosts& costs) {
  checkAverageLength(lengths.first, "First moving average length");
  checkAverageLength(lengths.second, "Second moving average length");
  checkSeries(workSeries, values, nobs);
  checkTradingCosts(costs);
  return backtest::movingAverageRun(workSeries.data(), values.data(), nobs, lengths, 1, costs);
}

BacktestReport rsiReport(const RealVector& workSeries, const RealVector& values, std::int32_t nobs,
                         RsiParameters parameters, const TradingCosts& costs) {
  checkSeries(workSeries, values, nobs);
  checkRsiLength(parameters.length, nobs, "RSI length");
  checkTradingCosts(costs);
  return backtest::rsiRun(workSeries.data(), values.data(), nobs, parameters, 1, costs);
}

BacktestReport macdReport(const RealVector& workSeries, const RealVector& values, std::int32_t nobs,
                          MacdLengths lengths, const TradingCosts& costs) {
  checkAverageLength(lengths.first, "MACD first length");
  checkAverageLength(lengths.second, "MACD second length");
  checkAverageLength(lengths.envelope, "Envelope length");
  checkSeries(workSeries, values, nobs);
  checkTradingCosts(costs);
  return backtest::macdRun(workSeries.data(), values.data(), nobs, lengths, 1, costs);
}

}  // namespace orlenta
