// The back-test report of a "GRAPH" run and the walk-forward of a dialog's search, on the
// workspace: the indicator lines on the plotted series, the prices as read.
#pragma once

#include <array>

#include "app/workspace.hpp"
#include "indicators/backtest_report.hpp"
#include "indicators/search_types.hpp"
#include "indicators/walk_forward.hpp"
#include "numeric/message_sink.hpp"

namespace orlenta::app {

// The report of the run "GRAPH" makes with these parameters; a refusal shows its message and
// throws AnalysisStop with it.
BacktestReport movingAverageBacktest(const Workspace& workspace, const MovingAverageLengths& lengths,
                                     MessageSink& messages);
BacktestReport rsiBacktest(const Workspace& workspace, const RsiParameters& parameters, MessageSink& messages);
BacktestReport macdBacktest(const Workspace& workspace, const MacdLengths& lengths, MessageSink& messages);

// The walk-forward over positions 1..nobs with the search ranges in the dialog's order; refusals
// as above, before any work.
WalkForwardOutcome<MovingAverageLengths> movingAverageWalkForward(const Workspace& workspace,
                                                                  const std::array<IntRange, 2>& ranges,
                                                                  const WalkForwardOptions& options,
                                                                  MessageSink& messages,
                                                                  const WalkForwardControl& control = {});
WalkForwardOutcome<RsiParameters> rsiWalkForward(const Workspace& workspace, const std::array<IntRange, 3>& ranges,
                                                 const WalkForwardOptions& options, MessageSink& messages,
                                                 const WalkForwardControl& control = {});
WalkForwardOutcome<MacdLengths> macdWalkForward(const Workspace& workspace, const std::array<IntRange, 3>& ranges,
                                                const WalkForwardOptions& options, MessageSink& messages,
                                                const WalkForwardControl& control = {});

}  // namespace orlenta::app
