// Back-test reports over raw arrays whose element 0 is position 1, for the report routines and the
// walk-forward; callers validate the positions and lengths.
#pragma once

#include <cstdint>

#include "indicators/backtest_report.hpp"
#include "indicators/search_types.hpp"

namespace orlenta::backtest {

// The crossover and band rules over positions first..last (nothing when last < first).
BacktestReport crossover(const double* price, const double* a, const double* b, std::int32_t first, std::int32_t last);
BacktestReport band(const double* price, const double* oscillator, std::int32_t first, std::int32_t last, double top,
                    double bottom);

// A rule's lines computed on x over positions 1..n, then its report from the later of from and the
// rule's own first position, to n.
BacktestReport movingAverageRun(const double* x, const double* price, std::int32_t n, MovingAverageLengths lengths,
                                std::int32_t from);
BacktestReport rsiRun(const double* x, const double* price, std::int32_t n, RsiParameters parameters,
                      std::int32_t from);
BacktestReport macdRun(const double* x, const double* price, std::int32_t n, MacdLengths lengths, std::int32_t from);

// A run that never trades over first..last: flat equity at 0.
BacktestReport flat(std::int32_t first, std::int32_t last);

// Moves every position of the report by offset (a run on a part of a series, told in the whole's).
void shiftPositions(BacktestReport& report, std::int32_t offset);

}  // namespace orlenta::backtest
