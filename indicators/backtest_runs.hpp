// Back-test reports over raw arrays whose element 0 is position 1, for the report routines and the
// walk-forward; callers validate the positions, lengths and costs.
#pragma once

#include <cstdint>

#include "indicators/backtest_report.hpp"
#include "indicators/search_types.hpp"

namespace orlenta::backtest {

// The crossover and band rules over positions first..last (nothing when last < first).
BacktestReport crossover(const double* price, const double* a, const double* b, std::int32_t first, std::int32_t last,
                         const TradingCosts& costs = {});
BacktestReport band(const double* price, const double* oscillator, std::int32_t first, std::int32_t last, double top,
                    double bottom, const TradingCosts& costs = {});

// A rule's lines computed on x over positions 1..n, then its report from the later of from and the
// rule's own first position, to n.
BacktestReport movingAverageRun(const double* x, const double* price, std::int32_t n, MovingAverageLengths lengths,
                                std::int32_t from, const TradingCosts& costs = {});
BacktestReport rsiRun(const double* x, const double* price, std::int32_t n, RsiParameters parameters, std::int32_t from,
                      const TradingCosts& costs = {});
BacktestReport macdRun(const double* x, const double* price, std::int32_t n, MacdLengths lengths, std::int32_t from,
                       const TradingCosts& costs = {});

// A run that never trades over first..last: flat equity at 0, no benchmark (no price is read).
BacktestReport flat(std::int32_t first, std::int32_t last, const TradingCosts& costs = {});

// Moves every position of the report by offset (a run on a part of a series, told in the whole's).
void shiftPositions(BacktestReport& report, std::int32_t offset);

}  // namespace orlenta::backtest
