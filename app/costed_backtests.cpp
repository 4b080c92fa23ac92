#include "app/costed_backtests.hpp"

#include "app/chart_titles.hpp"
#include "app/refusal_guard.hpp"
#include "indicators/searches.hpp"
#include "toolkit/text/format.hpp"

namespace orlenta::app {

namespace {

template <class Combination, class Search>
SearchResult<Combination> runSearch(const Combination& held, ObjectiveKind kind, bool macd, MessageSink& messages,
                                    Search&& search, const text::LocaleSettings& locale) {
  SearchResult<Combination> r{{}, held, "000000"};
  showingRefusals(messages, [&] { r.outcome = search(); });
  if (r.outcome.best) {
    r.boxes = *r.outcome.best;
    r.label = objectiveLabel(kind, r.outcome.bestProfit, macd, locale);
  }
  return r;
}

}  // namespace

std::string objectiveLabel(ObjectiveKind kind, double figure, bool macd, const text::LocaleSettings& locale) {
  if (kind == ObjectiveKind::profit || kind == ObjectiveKind::net)
    return macd ? macdSearchProfitLabel(figure, locale) : searchProfitLabel(figure, locale);
  return text::formatText("%8.4f", {figure}, locale);
}

BacktestReport movingAverageBacktest(const Workspace& w, const MovingAverageLengths& lengths, const TradingCosts& costs,
                                     MessageSink& messages) {
  const RealVector series = w.workSeries();
  return guarded<BacktestReport>(messages,
                                 [&] { return movingAverageReport(series, w.values, w.nobs, lengths, costs); });
}

BacktestReport rsiBacktest(const Workspace& w, const RsiParameters& parameters, const TradingCosts& costs,
                           MessageSink& messages) {
  const RealVector series = w.workSeries();
  return guarded<BacktestReport>(messages, [&] { return rsiReport(series, w.values, w.nobs, parameters, costs); });
}

BacktestReport macdBacktest(const Workspace& w, const MacdLengths& lengths, const TradingCosts& costs,
                            MessageSink& messages) {
  const RealVector series = w.workSeries();
  return guarded<BacktestReport>(messages, [&] { return macdReport(series, w.values, w.nobs, lengths, costs); });
}

WalkForwardOutcome<MovingAverageLengths> movingAverageWalkForward(
    const Workspace& w, const std::array<IntRange, 2>& ranges, const WalkForwardOptions& options,
    const SearchObjective& objective, MessageSink& messages, const WalkForwardControl& control) {
  const RealVector series = w.workSeries();
  return guarded<WalkForwardOutcome<MovingAverageLengths>>(messages, [&] {
    return orlenta::movingAverageWalkForward(series, w.values, 1, w.nobs, ranges[0], ranges[1], options, objective,
                                             control);
  });
}

WalkForwardOutcome<RsiParameters> rsiWalkForward(const Workspace& w, const std::array<IntRange, 3>& ranges,
                                                 const WalkForwardOptions& options, const SearchObjective& objective,
                                                 MessageSink& messages, const WalkForwardControl& control) {
  const RealVector series = w.workSeries();
  return guarded<WalkForwardOutcome<RsiParameters>>(messages, [&] {
    return orlenta::rsiWalkForward(series, w.values, 1, w.nobs, ranges[0], ranges[1], ranges[2], options, objective,
                                   control);
  });
}

WalkForwardOutcome<MacdLengths> macdWalkForward(const Workspace& w, const std::array<IntRange, 3>& ranges,
                                                const WalkForwardOptions& options, const SearchObjective& objective,
                                                MessageSink& messages, const WalkForwardControl& control) {
  const RealVector series = w.workSeries();
  return guarded<WalkForwardOutcome<MacdLengths>>(messages, [&] {
    return orlenta::macdWalkForward(series, w.values, 1, w.nobs, ranges[0], ranges[1], ranges[2], options, objective,
                                    control);
  });
}

SearchResult<MovingAverageLengths> searchMovingAverages(const Workspace& w, const std::array<IntRange, 2>& ranges,
                                                        const MovingAverageLengths& held,
                                                        const SearchObjective& objective, MessageSink& messages,
                                                        const text::LocaleSettings& locale,
                                                        const SearchControl<MovingAverageLengths>& control) {
  const RealVector series = w.workSeries();
  return runSearch(
      held, objective.kind, false, messages,
      [&] { return movingAverageSearch(series, w.values, w.nobs, ranges[0], ranges[1], objective, control); }, locale);
}

SearchResult<RsiParameters> searchRsi(const Workspace& w, const std::array<IntRange, 3>& ranges,
                                      const RsiParameters& held, const SearchObjective& objective,
                                      MessageSink& messages, const text::LocaleSettings& locale,
                                      const SearchControl<RsiParameters>& control) {
  const RealVector series = w.workSeries();
  return runSearch(
      held, objective.kind, false, messages,
      [&] { return rsiSearch(series, w.values, w.nobs, ranges[0], ranges[1], ranges[2], objective, control); }, locale);
}

SearchResult<MacdLengths> searchMacd(const Workspace& w, const std::array<IntRange, 3>& ranges, const MacdLengths& held,
                                     const SearchObjective& objective, MessageSink& messages,
                                     const text::LocaleSettings& locale, const SearchControl<MacdLengths>& control) {
  const RealVector series = w.workSeries();
  return runSearch(
      held, objective.kind, true, messages,
      [&] { return macdSearch(series, w.values, w.nobs, ranges[0], ranges[1], ranges[2], objective, control); },
      locale);
}

}  // namespace orlenta::app
