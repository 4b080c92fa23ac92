// A fixed series of 60 whole prices with the answers of the indicator rules on it, computed
// independently from the rules' definitions by reference/indicator_profits.R (plain loops in R).
// Whole prices make every profit a whole number, exact whatever the order of the additions.
#pragma once

#include <vector>

namespace orlenta::app::ui::testing {

inline const std::vector<double> fixedSeries{102, 99, 97, 99, 99, 99,  98,  95,  96, 95, 94, 94, 92, 94, 97,
                                             97,  94, 95, 97, 95, 92,  94,  95,  95, 94, 91, 90, 92, 93, 90,
                                             93,  94, 93, 96, 93, 92,  95,  95,  98, 95, 93, 90, 91, 92, 94,
                                             97,  95, 98, 99, 97, 100, 101, 100, 98, 99, 99, 98, 97, 95, 95};

// GRAPH with the moving averages dialog's defaults (10, 30): the crossover from position 30.
inline constexpr double movingAverageDefaultsProfit = -13.0;
// GO! over the dialogs' default ranges: the first combination with the largest profit.
inline constexpr int movingAverageBest[] = {14, 13};
inline constexpr double movingAverageBestProfit = 30.0;
inline constexpr int rsiBest[] = {8, 62, 40};
inline constexpr double rsiBestProfit = 24.0;
inline constexpr int macdBest[] = {17, 10, 20};
inline constexpr double macdBestProfit = 18.0;
// GRAPH with the moving averages' defaults after log, then difference at lag 1; priced on the
// values as read.
inline constexpr double logDifferenceMovingAverageProfit = -17.0;

}  // namespace orlenta::app::ui::testing
