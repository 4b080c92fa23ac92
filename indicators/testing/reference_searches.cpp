#include "indicators/testing/reference_searches.hpp"

#include <algorithm>

#include "indicators/averages.hpp"
#include "indicators/kernels.hpp"
#include "indicators/search_checks.hpp"
#include "indicators/trading_rules.hpp"
#include "numeric/invalid_argument.hpp"

namespace orlenta {
namespace {

void checkVectors(const RealVector& input, std::int32_t n, const RealVector& output) {
  requireCount(n, input.size(), "Input series");
  requireCount(n, output.size(), "Output series");
}

void checkSpan(std::int32_t first, std::int32_t last, const RealVector& v) {
  requireAtLeast(first, 1, "First back-tested position");
  requireCount(last, v.size(), "Back-tested series");
}

// Tracks the best as the dialogs do: a strictly greater profit replaces it.
template <class Combination>
class Recorder {
 public:
  Recorder(const SearchControl<Combination>& control, std::int64_t total) : control_(control) {
    outcome_.announcedTotal = total;
  }
  bool stopRequested() const { return control_.cancel != nullptr && control_.cancel->load(); }
  void record(double profit, const Combination& combination) {
    ++outcome_.testsRun;
    if (profit > outcome_.bestProfit) {
      outcome_.bestProfit = profit;
      outcome_.best = combination;
    }
    if (control_.progress) control_.progress(outcome_);
  }
  SearchOutcome<Combination> finish() {
    outcome_.cancelled = outcome_.testsRun < outcome_.announcedTotal;
    if (control_.progress) control_.progress(outcome_);
    return outcome_;
  }

 private:
  const SearchControl<Combination>& control_;
  SearchOutcome<Combination> outcome_;
};

// max(d, 0), a NaN change counting as 0.
double positivePart(double d) { return d > 0 ? d : 0; }

RealVector workVector(std::int32_t nobs) {
  RealVector v;
  allocRealVector(v, std::max<std::int32_t>(nobs, 1));
  return v;
}

}  // namespace

void referenceSimpleMovingAverage(const RealVector& input, std::int32_t n, std::int32_t length, RealVector& output) {
  checkAverageLength(length, "Moving average length");
  checkVectors(input, n, output);
  for (std::int32_t i = 1; i <= n; ++i) {
    if (i < length) {
      output[i] = input[i];
    } else {
      double sum = 0.0;
      for (std::int32_t k = i - length + 1; k <= i; ++k) sum += input[k];
      output[i] = sum / length;
    }
  }
}

void referenceExponentialAverage(const RealVector& input, std::int32_t n, std::int32_t length, RealVector& output) {
  checkAverageLength(length, "Exponential average length");
  checkVectors(input, n, output);
  if (n < 1) return;
  const double alpha = 2.0 / (static_cast<double>(length) + 1.0);
  output[1] = input[1];
  for (std::int32_t i = 2; i <= n; ++i) output[i] = (1 - alpha) * output[i - 1] + alpha * input[i];
}

void referenceMacdDifference(const RealVector& input, std::int32_t n, std::int32_t first, std::int32_t second,
                             RealVector& output) {
  checkAverageLength(first, "MACD first length");
  checkAverageLength(second, "MACD second length");
  checkVectors(input, n, output);
  if (n < 1) return;
  const double alpha1 = 2.0 / (static_cast<double>(first) + 1.0);
  const double alpha2 = 2.0 / (static_cast<double>(second) + 1.0);
  output[1] = 0;
  double e1 = input[1];
  double e2 = input[1];
  for (std::int32_t i = 2; i <= n; ++i) {
    e1 = (1 - alpha1) * e1 + alpha1 * input[i];
    e2 = (1 - alpha2) * e2 + alpha2 * input[i];
    output[i] = e1 - e2;
  }
}

void referenceRelativeStrengthIndex(const RealVector& input, std::int32_t n, std::int32_t length, RealVector& output) {
  checkVectors(input, n, output);
  checkRsiLength(length, n, "RSI length");
  double u = 0;
  double d = 0;
  for (std::int32_t i = 2; i <= length; ++i) {
    output[i - 1] = 0;
    u += positivePart(input[i] - input[i - 1]);
    d += positivePart(input[i - 1] - input[i]);
  }
  double avgU = u / (length - 1);
  double avgD = d / (length - 1);
  if (avgD == 0) avgD = 0.00001;
  double r = avgU / avgD;
  output[length] = kernels::rsiOfRatio(r);
  for (std::int32_t i = length + 1; i <= n; ++i) {
    const double g = positivePart(input[i] - input[i - 1]);
    const double l = positivePart(input[i - 1] - input[i]);
    avgU = ((length - 1) * avgU + g) / length;
    avgD = ((length - 1) * avgD + l) / length;
    if (avgD == 0) avgD = 0.00001;
    r = avgU / avgD;
    output[i] = kernels::rsiOfRatio(r);
  }
}

double referenceCrossoverProfit(const RealVector& prices, std::int32_t first, std::int32_t last,
                                const RealVector& lineA, const RealVector& lineB) {
  if (last < first) return 0;
  checkSpan(first, last, prices);
  checkSpan(first, last, lineA);
  checkSpan(first, last, lineB);
  kernels::RuleState trader;
  for (std::int32_t i = first; i <= last; ++i) {
    if (lineA[i] < lineB[i]) trader.goShort(prices[i]);
    if (lineA[i] > lineB[i]) trader.goLong(prices[i]);
  }
  return trader.profit;
}

double referenceBandProfit(const RealVector& prices, const RealVector& oscillator, std::int32_t first,
                           std::int32_t last, std::int32_t top, std::int32_t bottom) {
  if (last < first) return 0;
  checkSpan(first, last, prices);
  checkSpan(first, last, oscillator);
  kernels::RuleState trader;
  for (std::int32_t i = first; i <= last; ++i) {
    if (oscillator[i] > top) trader.goShort(prices[i]);
    if (oscillator[i] < bottom) trader.goLong(prices[i]);
  }
  return trader.profit;
}

SearchOutcome<MovingAverageLengths> referenceMovingAverageSearch(const RealVector& workSeries, const RealVector& values,
                                                                 std::int32_t nobs, IntRange first, IntRange second,
                                                                 const SearchControl<MovingAverageLengths>& control) {
  Recorder<MovingAverageLengths> recorder(control,
                                          search::checkMovingAverageSearch(workSeries, values, nobs, first, second));
  RealVector maFirst = workVector(nobs);
  RealVector maSecond = workVector(nobs);
  for (std::int64_t l1 = first.from; l1 <= first.to; ++l1) {
    if (recorder.stopRequested()) break;
    referenceSimpleMovingAverage(workSeries, nobs, static_cast<std::int32_t>(l1), maFirst);
    for (std::int64_t l2 = second.from; l2 <= second.to; ++l2) {
      if (recorder.stopRequested()) break;
      referenceSimpleMovingAverage(workSeries, nobs, static_cast<std::int32_t>(l2), maSecond);
      const auto start = movingAverageTradeStart(static_cast<std::int32_t>(l1), static_cast<std::int32_t>(l2));
      const double profit = referenceCrossoverProfit(values, start, nobs, maFirst, maSecond);
      recorder.record(profit, {static_cast<std::int32_t>(l1), static_cast<std::int32_t>(l2)});
    }
  }
  return recorder.finish();
}

SearchOutcome<RsiParameters> referenceRsiSearch(const RealVector& workSeries, const RealVector& values,
                                                std::int32_t nobs, IntRange length, IntRange top, IntRange bottom,
                                                const SearchControl<RsiParameters>& control) {
  Recorder<RsiParameters> recorder(control, search::checkRsiSearch(workSeries, values, nobs, length, top, bottom));
  RealVector indicatorLine = workVector(nobs);
  for (std::int64_t l = length.from; l <= length.to; ++l) {
    if (recorder.stopRequested()) break;
    const auto len = static_cast<std::int32_t>(l);
    referenceRelativeStrengthIndex(workSeries, nobs, len, indicatorLine);
    for (std::int64_t t = top.from; t <= top.to; ++t) {
      for (std::int64_t b = bottom.from; b <= bottom.to; ++b) {
        if (recorder.stopRequested()) break;
        const double profit = referenceBandProfit(values, indicatorLine, rsiTradeStart(len), nobs,
                                                  static_cast<std::int32_t>(t), static_cast<std::int32_t>(b));
        recorder.record(profit, {len, static_cast<std::int32_t>(t), static_cast<std::int32_t>(b)});
      }
    }
  }
  return recorder.finish();
}

SearchOutcome<MacdLengths> referenceMacdSearch(const RealVector& workSeries, const RealVector& values,
                                               std::int32_t nobs, IntRange first, IntRange second, IntRange envelope,
                                               const SearchControl<MacdLengths>& control) {
  Recorder<MacdLengths> recorder(control, search::checkMacdSearch(workSeries, values, nobs, first, second, envelope));
  RealVector macdLine = workVector(nobs);
  RealVector indicatorLine = workVector(nobs);
  for (std::int64_t f = first.from; f <= first.to; ++f) {
    for (std::int64_t s = second.from; s <= second.to; ++s) {
      for (std::int64_t e = envelope.from; e <= envelope.to; ++e) {
        if (recorder.stopRequested()) return recorder.finish();
        const MacdLengths lengths{static_cast<std::int32_t>(f), static_cast<std::int32_t>(s),
                                  static_cast<std::int32_t>(e)};
        referenceMacdDifference(workSeries, nobs, lengths.first, lengths.second, macdLine);
        referenceExponentialAverage(macdLine, nobs, lengths.envelope, indicatorLine);
        const double profit = referenceCrossoverProfit(values, macdTradeStart, nobs, macdLine, indicatorLine);
        recorder.record(profit, lengths);
      }
    }
  }
  return recorder.finish();
}

}  // namespace orlenta
