// The stop-and-reverse trader of the searches when they optimise more than the profit before costs:
// besides the profit it keeps, at each trade, what the objectives of search_objective.hpp need (the
// closed trades after costs, and the sums behind the per-bar Sharpe ratio), so the scan between two
// signals stays the same as for the plain profit.
//
// The per-bar changes d of the equity after costs are never formed bar by bar. Between two trades the
// unit held gains ±Δp a bar, so the squares of those bars add up to a difference of the running sums
// of squared price changes; a trade's own bar adds its d² (the price change of the unit closed, less
// the sides paid); the sum of the d is the equity at the end. The Sharpe ratio is then
// mean / s with mean = equity / bars and s² = (Σd² − bars · mean²) / (bars − 1).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "indicators/search_objective.hpp"
#include "indicators/trading_costs.hpp"

namespace orlenta::kernels {

// What every scored trader of one search shares: the prices (position 1 at element 0), the costs,
// and squares[i] = the sum of (price[j] - price[j-1])² for j = 1..i (squares[0] = 0).
class ScoringTable {
 public:
  ScoringTable(const double* price, std::int64_t n, const TradingCosts& costs)
      : price_(price),
        percent_(costs.commissionInPercent && costs.commission != 0.0),
        rate_(costs.commission / 100.0),
        slippage_(costs.slippage),
        fixed_((costs.commissionInPercent ? 0.0 : costs.commission) + costs.slippage) {
    squares_.resize(static_cast<std::size_t>(n > 0 ? n : 1));
    double sum = 0.0;
    squares_[0] = 0.0;
    for (std::int64_t i = 1; i < n; ++i) {
      const double d = price[i] - price[i - 1];
      sum += d * d;
      squares_[static_cast<std::size_t>(i)] = sum;
    }
  }
  [[nodiscard]] std::int64_t indexOf(const double* p) const { return p - price_; }
  [[nodiscard]] double squares(std::int64_t i) const { return squares_[static_cast<std::size_t>(i)]; }
  [[nodiscard]] double price(std::int64_t i) const { return price_[i]; }
  // TradingCosts::side to the last bit, its choices made once.
  [[nodiscard]] double side(double price) const { return percent_ ? rate_ * std::fabs(price) + slippage_ : fixed_; }

 private:
  const double* price_;
  bool percent_;
  double rate_;  // commission / 100 for a commission in percent
  double slippage_;
  double fixed_;  // the side in points: commission + slippage (or slippage alone for no commission)
  std::vector<double> squares_;
};

struct ScoredRuleState {
  const ScoringTable* table = nullptr;
  int position = 0;  // 0 before the first signal, +1 long, -1 short
  double entry = 0.0;
  double entrySide = 0.0;   // the cost of the open position's entry side
  double profit = 0.0;      // the closed results before costs, added as the plain trader adds them
  double net = 0.0;         // the closed results after costs, in order
  double wins = 0.0;        // the positive closed results after costs
  double losses = 0.0;      // the negative ones (<= 0)
  double squares = 0.0;     // Σd² of the bars up to the last trade
  double lastChange = 0.0;  // d of the bar of the last trade
  std::int64_t trades = 0;
  std::int64_t since = 0;  // the index of the last trade

  explicit ScoredRuleState(const ScoringTable* t = nullptr) : table(t) {}

  // p points into the table's prices, at the price of the bar.
  void goShort(const double* p) {
    if (position != -1) turn(p, -1);
  }
  void goLong(const double* p) {
    if (position != 1) turn(p, 1);
  }

 private:
  void turn(const double* p, int to) {
    const double price = *p;
    const double side = table->side(price);
    const std::int64_t at = table->indexOf(p);
    double change = -side;  // the bar of the first entry: only its side
    if (position != 0) {
      const double result = position == 1 ? price - entry : entry - price;
      profit += result;
      const double closed = result - (entrySide + side);
      net += closed;
      // As the report sums them, without a branch the market makes unpredictable (+0 changes nothing).
      wins += closed > 0.0 ? closed : 0.0;
      losses += closed < 0.0 ? closed : 0.0;
      ++trades;
      if (at == since) {
        // A second trade at the bar (a band rule with crossed levels): the bar's change so far, less
        // the two sides of this reversal, replaces the one counted.
        squares -= lastChange * lastChange;
        change = lastChange - (side + side);
      } else {
        squares += table->squares(at - 1) - table->squares(since);
        const double move = position == 1 ? price - p[-1] : p[-1] - price;
        change = move - (side + side);
      }
    }
    squares += change * change;
    lastChange = change;
    entry = price;
    entrySide = side;
    position = to;
    since = at;
  }
};

// The objective's figure of a trader after its last bar (index last of the table), bars being the
// number of bars back-tested; NaN when the combination does not compete.
inline double objectiveValue(const ScoredRuleState& s, const SearchObjective& objective, std::int64_t last,
                             std::int64_t bars) {
  constexpr double none = std::numeric_limits<double>::quiet_NaN();
  if (s.trades < objective.minTrades) return none;
  switch (objective.kind) {
    case ObjectiveKind::profit:
      return s.profit;
    case ObjectiveKind::net:
      return s.net;
    case ObjectiveKind::factor:
      if (s.losses < 0.0) return s.wins / -s.losses;
      return s.wins > 0.0 ? std::numeric_limits<double>::infinity() : none;
    case ObjectiveKind::sharpe: {
      if (bars < 2) return none;
      double equity = s.net;
      double squares = s.squares;
      if (s.position != 0) {
        const double p = s.table->price(last);
        equity += (s.position == 1 ? p - s.entry : s.entry - p) - s.entrySide;
        squares += s.table->squares(last) - s.table->squares(s.since);
      }
      const double n = static_cast<double>(bars);
      const double mean = equity / n;
      const double variance = (squares - n * mean * mean) / (n - 1.0);
      return variance > 0.0 ? mean / std::sqrt(variance) : none;
    }
  }
  return none;
}

// The figure of a run that never trades over its bars: 0 for the profits when no trade is required,
// else it does not compete.
inline double idleObjectiveValue(const SearchObjective& objective) {
  const bool profits = objective.kind == ObjectiveKind::profit || objective.kind == ObjectiveKind::net;
  return profits && objective.minTrades <= 0 ? 0.0 : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace orlenta::kernels
