#include "app/indicator_graphs.hpp"

#include "app/chart_plots.hpp"
#include "app/chart_titles.hpp"
#include "app/refusal_guard.hpp"
#include "indicators/averages.hpp"
#include "indicators/trading_rules.hpp"

namespace orlenta::app {

double graphMovingAverages(Workspace& w, const MovingAverageLengths& lengths, MessageSink& messages,
                           const text::LocaleSettings& locale) {
  const RealVector series = w.workSeries();
  const std::int32_t l1 = lengths.first;
  const std::int32_t l2 = lengths.second;
  RealVector maFirst(w.nobs);
  RealVector maSecond(w.nobs);
  double profit = 0.0;
  showingRefusals(messages, [&] {
    simpleMovingAverage(series, w.nobs, l1, maFirst);
    simpleMovingAverage(series, w.nobs, l2, maSecond);
    profit = crossoverProfit(w.values, movingAverageTradeStart(l1, l2), w.nobs, maFirst, maSecond);
  });
  plotMovingAverages(w.slots, maFirst.span(), maSecond.span(), w.nobs, l1, l2);
  w.title = movingAverageTitle(l1, l2, profit, locale);
  return profit;
}

double graphRsi(Workspace& w, const RsiParameters& parameters, MessageSink& messages,
                const text::LocaleSettings& locale) {
  const RealVector series = w.workSeries();
  const std::int32_t length = parameters.length;
  const std::int32_t top = parameters.top;
  const std::int32_t bottom = parameters.bottom;
  RealVector rsi(w.nobs);
  double profit = 0.0;
  showingRefusals(messages, [&] {
    relativeStrengthIndex(series, w.nobs, length, rsi);
    profit = bandProfit(w.values, rsi, rsiTradeStart(length), w.nobs, top, bottom);
  });
  plotRsi(w.slots, rsi.span(), w.nobs, length, top, bottom);
  w.title = rsiTitle(length, top, bottom, profit, locale);
  return profit;
}

double graphMacd(Workspace& w, const MacdLengths& lengths, MessageSink& messages, const text::LocaleSettings& locale) {
  const RealVector series = w.workSeries();
  const std::int32_t first = lengths.first;
  const std::int32_t second = lengths.second;
  const std::int32_t envelope = lengths.envelope;
  RealVector macdLine(w.nobs);
  RealVector envelopeLine(w.nobs);
  double profit = 0.0;
  showingRefusals(messages, [&] {
    macdDifference(series, w.nobs, first, second, macdLine);
    exponentialAverage(macdLine, w.nobs, envelope, envelopeLine);
    profit = crossoverProfit(w.values, macdTradeStart, w.nobs, macdLine, envelopeLine);
  });
  plotMacd(w.slots, macdLine.span(), envelopeLine.span(), w.nobs);
  w.title = macdTitle(first, second, envelope, profit, locale);
  return profit;
}

}  // namespace orlenta::app
