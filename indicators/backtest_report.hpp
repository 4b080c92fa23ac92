// The back-test report of one run of a rule: how its "PAST PROFIT" was made.
//
// The report replays the profit routine's loop over the same positions, lines and prices and keeps
// what it passes by: every closed trade, the equity curve and its deepest drawdown. Only closed trades
// (a reversal closes one) enter the totals; the sum of their results, taken in order from 0, is the
// profit routine's result to the last bit. The position still open at the last position is listed
// apart, marked to the last price.
//
// With trading costs (trading_costs.hpp) every closed trade pays its entry and exit sides and the
// open position its entry side; the trade figures, the equity and its drawdown are then after costs,
// while totalProfit stays the profit before costs. With zero costs, the default, every figure is the
// same to the last bit as without them. Beside the run, the report holds the benchmark of buying one
// unit at the first position and holding it to the last.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "indicators/search_types.hpp"
#include "indicators/trading_costs.hpp"
#include "numeric/arrays.hpp"

namespace orlenta {

struct Trade {
  std::int32_t entryPosition = 0;
  std::int32_t exitPosition = 0;  // for the open trade: the last position, where it is marked
  int direction = 0;              // +1 long, -1 short
  double entryPrice = 0.0;
  double exitPrice = 0.0;
  double result = 0.0;  // exit - entry for a long unit, entry - exit for a short one
  // The sides paid: the entry's and the exit's for a closed trade, the entry's alone for the open
  // position and the benchmark.
  double costs = 0.0;
  [[nodiscard]] double net() const { return result - costs; }
  bool operator==(const Trade&) const = default;
};

// The largest fall of the equity curve below an earlier peak, in price units.
struct Drawdown {
  double depth = 0.0;               // peak minus trough, > 0
  std::int32_t peakPosition = 0;    // last position at the peak before the fall
  std::int32_t troughPosition = 0;  // first position at the bottom of the fall
  bool operator==(const Drawdown&) const = default;
};

struct BacktestReport {
  std::int32_t firstPosition = 0;  // the positions back-tested; none when last < first
  std::int32_t lastPosition = 0;
  TradingCosts costs;              // what every side paid
  std::vector<Trade> trades;       // closed trades, in order
  std::optional<Trade> openTrade;  // still open at the last position; kept out of every total
  double totalProfit = 0.0;        // sum of the closed results before costs: the profit routine's result
  double totalCosts = 0.0;         // sum of the closed trades' costs
  double netProfit = 0.0;          // sum of the closed results after costs (net()), in order from 0
  // The figures of the closed trades after costs (their net()):
  std::int64_t winners = 0;            // closed trades with a result > 0
  std::int64_t losers = 0;             // closed trades with a result < 0
  std::optional<double> winRate;       // winners / closed trades (0..1); none without a closed trade
  double grossProfit = 0.0;            // sum of the winning results (>= 0)
  double grossLoss = 0.0;              // sum of the losing results (<= 0)
  std::optional<double> profitFactor;  // grossProfit / -grossLoss; none without a losing trade
  double largestWin = 0.0;             // best result (0 without a winner)
  double largestLoss = 0.0;            // worst result (0 without a loser)
  // Equity at each position first..last (element k at position first + k): the closed results after
  // costs so far plus the open unit marked to that position's price, less its entry side. Its last
  // element is netProfit plus the open trade's net().
  std::vector<double> equity;
  std::optional<Drawdown> maxDrawdown;  // none when the curve never falls below an earlier peak
  // Buy and hold: one unit bought at the first position's price (paying one side) and marked at the
  // last, as the open position is; its equity at each position first..last beside the run's. None, and
  // empty, without a position or for a run made without prices.
  std::optional<Trade> benchmark;
  std::vector<double> benchmarkEquity;

  [[nodiscard]] std::int64_t tradeCount() const { return static_cast<std::int64_t>(trades.size()); }
};

// The reports of crossoverProfit and bandProfit (trading_rules.hpp): same arguments, same refusals,
// and the costs' (checkTradingCosts).
BacktestReport crossoverReport(const RealVector& prices, std::int32_t first, std::int32_t last, const RealVector& lineA,
                               const RealVector& lineB, const TradingCosts& costs = {});
BacktestReport bandReport(const RealVector& prices, const RealVector& oscillator, std::int32_t first, std::int32_t last,
                          std::int32_t top, std::int32_t bottom, const TradingCosts& costs = {});

// One run of each dialog's rule, its lines computed on workSeries and priced on values (nobs points
// each), over the positions its dialog back-tests: the moving averages from the larger length, the RSI
// from its length, the MACD from position 2, all to nobs. The lengths are refused as the indicator
// routines refuse them.
BacktestReport movingAverageReport(const RealVector& workSeries, const RealVector& values, std::int32_t nobs,
                                   MovingAverageLengths lengths, const TradingCosts& costs = {});
BacktestReport rsiReport(const RealVector& workSeries, const RealVector& values, std::int32_t nobs,
                         RsiParameters parameters, const TradingCosts& costs = {});
BacktestReport macdReport(const RealVector& workSeries, const RealVector& values, std::int32_t nobs,
                          MacdLengths lengths, const TradingCosts& costs = {});

}  // namespace orlenta
