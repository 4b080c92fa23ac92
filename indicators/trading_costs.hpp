// What a trade pays besides its price change: a commission and a slippage, each paid once per side.
//
// Opening a position is one side, closing it another; a reversal of the stop-and-reverse rules is two
// sides at one price (the close of one unit and the open of the next). A closed trade thus pays the
// side of its entry and the side of its exit: 2 × (commission + slippage) points with a commission in
// points. Zero costs, the default, leave every result exactly as without them.
#pragma once

#include <cmath>
#include <string>

#include "numeric/invalid_argument.hpp"

namespace orlenta {

struct TradingCosts {
  double commission = 0.0;           // per side: points, or percent of the price traded
  bool commissionInPercent = false;  // the commission is a percentage of the price traded
  double slippage = 0.0;             // per side, points

  [[nodiscard]] bool none() const { return commission == 0.0 && slippage == 0.0; }

  // The cost of one side traded at price, in points (>= 0).
  [[nodiscard]] double side(double price) const {
    const double fee = commission == 0.0     ? 0.0
                       : commissionInPercent ? commission / 100.0 * std::fabs(price)
                                             : commission;
    return fee + slippage;
  }

  // The cost of a closed trade: its entry side, then its exit side.
  [[nodiscard]] double closedTrade(double entryPrice, double exitPrice) const {
    return side(entryPrice) + side(exitPrice);
  }

  bool operator==(const TradingCosts&) const = default;
};

// Refuses a commission or a slippage that is negative or not a finite number.
inline void checkTradingCosts(const TradingCosts& costs) {
  const auto check = [](double value, const char* what) {
    if (!(std::isfinite(value) && value >= 0.0))
      throw InvalidArgument(std::string(what) + " must be a number of 0 or more");
  };
  check(costs.commission, "Commission");
  check(costs.slippage, "Slippage");
}

}  // namespace orlenta
