// The profit routines' stop-and-reverse loop, replayed with a record of what happens at each position.
#include "indicators/backtest_runs.hpp"

#include <algorithm>
#include <vector>

#include "indicators/kernels.hpp"
#include "indicators/trading_rules.hpp"

namespace orlenta::backtest {
namespace {

// The trader of kernels::RuleState, keeping its trades and equity. The results are the same
// expressions, added to the profit in the same order, as in RuleState; the costs are taken off
// apart, so that with zero costs the figures after costs are those before, bit for bit.
class Recorder {
 public:
  Recorder(std::int32_t first, std::int32_t last, const TradingCosts& costs, bool benchmark) : benchmark_(benchmark) {
    report_.firstPosition = first;
    report_.lastPosition = last;
    report_.costs = costs;
    if (last >= first) {
      const auto count = static_cast<std::size_t>(static_cast<std::int64_t>(last) - first + 1);
      report_.equity.reserve(count);
      if (benchmark_) report_.benchmarkEquity.reserve(count);
    }
  }

  void goShort(std::int32_t at, double price) {
    if (position_ == 1) close(at, price, price - entry_);
    if (position_ != -1) open(at, price, -1);
  }
  void goLong(std::int32_t at, double price) {
    if (position_ == -1) close(at, price, entry_ - price);
    if (position_ != 1) open(at, price, 1);
  }

  // The equity at the end of the step at a position, and the drawdown it makes.
  void mark(std::int32_t at, double price) {
    const double open = position_ == 1 ? price - entry_ : position_ == -1 ? entry_ - price : 0.0;
    const double equity = net_ + open - (position_ != 0 ? entrySide_ : 0.0);
    report_.equity.push_back(equity);
    if (at == report_.firstPosition || equity >= peak_) {
      peak_ = equity;
      peakAt_ = at;
    } else if (const double depth = peak_ - equity; depth > deepest_.depth) {
      deepest_ = {depth, peakAt_, at};
    }
    if (benchmark_) {
      if (at == report_.firstPosition) {
        benchmarkPrice_ = price;
        benchmarkSide_ = report_.costs.side(price);
      }
      report_.benchmarkEquity.push_back(price - benchmarkPrice_ - benchmarkSide_);
    }
  }

  BacktestReport finish(const double* price) {
    BacktestReport& r = report_;
    const std::int32_t last = r.lastPosition;
    if (position_ != 0) {
      const double p = price[last - 1];
      r.openTrade = Trade{entryAt_, last, position_, entry_, p, position_ == 1 ? p - entry_ : entry_ - p, entrySide_};
    }
    if (benchmark_ && last >= r.firstPosition) {
      const double p = price[last - 1];
      r.benchmark = Trade{r.firstPosition, last, 1, benchmarkPrice_, p, p - benchmarkPrice_, benchmarkSide_};
    }
    return summary();
  }

  // The report of a run without an open trade or a benchmark to close: no price is read.
  BacktestReport summary() {
    BacktestReport& r = report_;
    r.totalProfit = profit_;
    r.netProfit = net_;
    for (const Trade& t : r.trades) {
      r.totalCosts += t.costs;
      const double result = t.net();
      if (result > 0.0) {
        ++r.winners;
        r.grossProfit += result;
        r.largestWin = std::max(r.largestWin, result);
      } else if (result < 0.0) {
        ++r.losers;
        r.grossLoss += result;
        r.largestLoss = std::min(r.largestLoss, result);
      }
    }
    if (!r.trades.empty()) r.winRate = static_cast<double>(r.winners) / static_cast<double>(r.trades.size());
    if (r.losers > 0) r.profitFactor = r.grossProfit / -r.grossLoss;
    if (deepest_.depth > 0.0) r.maxDrawdown = deepest_;
    return std::move(report_);
  }

 private:
  void close(std::int32_t at, double price, double result) {
    profit_ += result;
    const Trade trade{entryAt_, at, position_, entry_, price, result, entrySide_ + report_.costs.side(price)};
    net_ += trade.net();
    report_.trades.push_back(trade);
  }
  void open(std::int32_t at, double price, int direction) {
    entry_ = price;
    entrySide_ = report_.costs.side(price);
    entryAt_ = at;
    position_ = direction;
  }

  BacktestReport report_;
  bool benchmark_;
  int position_ = 0;
  double entry_ = 0.0;
  double entrySide_ = 0.0;
  std::int32_t entryAt_ = 0;
  double profit_ = 0.0;
  double net_ = 0.0;
  double peak_ = 0.0;
  std::int32_t peakAt_ = 0;
  Drawdown deepest_;
  double benchmarkPrice_ = 0.0;
  double benchmarkSide_ = 0.0;
};

// The loop of the profit routines: at each position the short test, then the long test.
template <class ShortSignal, class LongSignal>
BacktestReport replay(const double* price, std::int32_t first, std::int32_t last, const TradingCosts& costs,
                      ShortSignal isShort, LongSignal isLong) {
  Recorder recorder(first, last, costs, true);
  if (last < first) return recorder.finish(price);
  for (std::int32_t i = first;; ++i) {
    const std::int64_t k = i - 1;
    if (isShort(k)) recorder.goShort(i, price[k]);
    if (isLong(k)) recorder.goLong(i, price[k]);
    recorder.mark(i, price[k]);
    if (i == last) break;
  }
  return recorder.finish(price);
}

}  // namespace

BacktestReport crossover(const double* price, const double* a, const double* b, std::int32_t first, std::int32_t last,
                         const TradingCosts& costs) {
  return replay(
      price, first, last, costs, [&](std::int64_t k) { return a[k] < b[k]; },
      [&](std::int64_t k) { return a[k] > b[k]; });
}

BacktestReport band(const double* price, const double* oscillator, std::int32_t first, std::int32_t last, double top,
                    double bottom, const TradingCosts& costs) {
  return replay(
      price, first, last, costs, [&](std::int64_t k) { return oscillator[k] > top; },
      [&](std::int64_t k) { return oscillator[k] < bottom; });
}

BacktestReport movingAverageRun(const double* x, const double* price, std::int32_t n, MovingAverageLengths lengths,
                                std::int32_t from, const TradingCosts& costs) {
  const std::int32_t first = std::max(from, movingAverageTradeStart(lengths.first, lengths.second));
  if (first > n) return crossover(price, nullptr, nullptr, first, n, costs);
  // Positions before first are never read: the lines start there.
  std::vector<double> a(static_cast<std::size_t>(n));
  std::vector<double> b(static_cast<std::size_t>(n));
  kernels::simpleMovingAverage(x, lengths.first, first - 1, n, a.data() + (first - 1));
  kernels::simpleMovingAverage(x, lengths.second, first - 1, n, b.data() + (first - 1));
  return crossover(price, a.data(), b.data(), first, n, costs);
}

BacktestReport rsiRun(const double* x, const double* price, std::int32_t n, RsiParameters parameters, std::int32_t from,
                      const TradingCosts& costs) {
  const std::int32_t first = std::max(from, rsiTradeStart(parameters.length));
  if (first > n) return band(price, nullptr, first, n, 0.0, 0.0, costs);
  std::vector<double> rsi(static_cast<std::size_t>(n));
  kernels::relativeStrengthIndex(x, n, parameters.length, rsi.data());
  return band(price, rsi.data(), first, n, static_cast<double>(parameters.top), static_cast<double>(parameters.bottom),
              costs);
}

BacktestReport macdRun(const double* x, const double* price, std::int32_t n, MacdLengths lengths, std::int32_t from,
                       const TradingCosts& costs) {
  const std::int32_t first = std::max(from, macdTradeStart);
  if (first > n) return crossover(price, nullptr, nullptr, first, n, costs);
  std::vector<double> macd(static_cast<std::size_t>(n));
  std::vector<double> envelope(static_cast<std::size_t>(n));
  kernels::macdDifference(x, n, lengths.first, lengths.second, macd.data());
  kernels::exponentialAverage(macd.data(), n, lengths.envelope, envelope.data());
  return crossover(price, macd.data(), envelope.data(), first, n, costs);
}

BacktestReport flat(std::int32_t first, std::int32_t last, const TradingCosts& costs) {
  Recorder recorder(first, last, costs, false);
  for (std::int64_t i = first; i <= last; ++i) recorder.mark(static_cast<std::int32_t>(i), 0.0);
  return recorder.summary();  // never in a position, no benchmark
}

void shiftPositions(BacktestReport& report, std::int32_t offset) {
  report.firstPosition += offset;
  report.lastPosition += offset;
  const auto shift = [&](Trade& t) {
    t.entryPosition += offset;
    t.exitPosition += offset;
  };
  for (Trade& t : report.trades) shift(t);
  if (report.openTrade) shift(*report.openTrade);
  if (report.benchmark) shift(*report.benchmark);
  if (report.maxDrawdown) {
    report.maxDrawdown->peakPosition += offset;
    report.maxDrawdown->troughPosition += offset;
  }
}

}  // namespace orlenta::backtest
