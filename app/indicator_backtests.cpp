#include "app/indicator_backtests.hpp"

#include "app/refusal_guard.hpp"

namespace orlenta::app {

BacktestReport movingAverageBacktest(const Workspace& w, const MovingAverageLengths& lengths, MessageSink& messages) {
  const RealVector series = w.workSeries();
  return guarded<BacktestReport>(messages, [&] { return movingAverageReport(series, w.values, w.nobs, lengths); });
}

BacktestReport rsiBacktest(const Workspace& w, const RsiParameters& parameters, MessageSink& messages) {
  const RealVector series = w.workSeries();
  return guarded<BacktestReport>(messages, [&] { return rsiReport(series, w.values, w.nobs, parameters); });
}

BacktestReport macdBacktest(const Workspace& w, const MacdLengths& lengths, MessageSink& messages) {
  const RealVector series = w.workSeries();
  return guarded<BacktestReport>(messages, [&] { return macdReport(series, w.values, w.nobs, lengths); });
}

WalkForwardOutcome<MovingAverageLengths> movingAverageWalkForward(const Workspace& w,
                                                                  const std::array<IntRange, 2>& ranges,
                                                                  const WalkForwardOptions& options,
                                                                  MessageSink& messages,
                                                                  const WalkForwardControl& control) {
  const RealVector series = w.workSeries();
  return guarded<WalkForwardOutcome<MovingAverageLengths>>(messages, [&] {
    return orlenta::movingAverageWalkForward(series, w.values, 1, w.nobs, ranges[0], ranges[1], options, control);
  });
}

WalkForwardOutcome<RsiParameters> rsiWalkForward(const Workspace& w, const std::array<IntRange, 3>& ranges,
                                                 const WalkForwardOptions& options, MessageSink& messages,
                                                 const WalkForwardControl& control) {
  const RealVector series = w.workSeries();
  return guarded<WalkForwardOutcome<RsiParameters>>(messages, [&] {
    return orlenta::rsiWalkForward(series, w.values, 1, w.nobs, ranges[0], ranges[1], ranges[2], options, control);
  });
}

WalkForwardOutcome<MacdLengths> macdWalkForward(const Workspace& w, const std::array<IntRange, 3>& ranges,
                                                const WalkForwardOptions& options, MessageSink& messages,
                                                const WalkForwardControl& control) {
  const RealVector series = w.workSeries();
  return guarded<WalkForwardOutcome<MacdLengths>>(messages, [&] {
    return orlenta::macdWalkForward(series, w.values, 1, w.nobs, ranges[0], ranges[1], ranges[2], options, control);
  });
}

}  // namespace orlenta::app
