// The back-tests, searches and walk-forwards of the workspace with costs and a search objective
// (backtest_settings.hpp): the same steps as indicator_backtests.hpp and indicator_searches.hpp, each
// refusal shown and stopping the analysis. With the default settings they give those steps' results.
#pragma once

#include <array>
#include <string>

#include "app/backtest_settings.hpp"
#include "app/indicator_searches.hpp"
#include "app/workspace.hpp"
#include "indicators/backtest_report.hpp"
#include "indicators/search_types.hpp"
#include "indicators/walk_forward.hpp"
#include "numeric/message_sink.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::app {

BacktestReport movingAverageBacktest(const Workspace& workspace, const MovingAverageLengths& lengths,
                                     const TradingCosts& costs, MessageSink& messages);
BacktestReport rsiBacktest(const Workspace& workspace, const RsiParameters& parameters, const TradingCosts& costs,
                           MessageSink& messages);
BacktestReport macdBacktest(const Workspace& workspace, const MacdLengths& lengths, const TradingCosts& costs,
                            MessageSink& messages);

WalkForwardOutcome<MovingAverageLengths> movingAverageWalkForward(
    const Workspace& workspace, const std::array<IntRange, 2>& ranges, const WalkForwardOptions& options,
    const SearchObjective& objective, MessageSink& messages, const WalkForwardControl& control = {});
WalkForwardOutcome<RsiParameters> rsiWalkForward(const Workspace& workspace, const std::array<IntRange, 3>& ranges,
                                                 const WalkForwardOptions& options, const SearchObjective& objective,
                                                 MessageSink& messages, const WalkForwardControl& control = {});
WalkForwardOutcome<MacdLengths> macdWalkForward(const Workspace& workspace, const std::array<IntRange, 3>& ranges,
                                                const WalkForwardOptions& options, const SearchObjective& objective,
                                                MessageSink& messages, const WalkForwardControl& control = {});

// "GO!" maximising the objective; the label shows the best figure: as the dialog's label for the
// profits, with four decimals for the Sharpe ratio and the profit factor.
SearchResult<MovingAverageLengths> searchMovingAverages(const Workspace& workspace,
                                                        const std::array<IntRange, 2>& ranges,
                                                        const MovingAverageLengths& held,
                                                        const SearchObjective& objective, MessageSink& messages,
                                                        const text::LocaleSettings& locale,
                                                        const SearchControl<MovingAverageLengths>& control = {});
SearchResult<RsiParameters> searchRsi(const Workspace& workspace, const std::array<IntRange, 3>& ranges,
                                      const RsiParameters& held, const SearchObjective& objective,
                                      MessageSink& messages, const text::LocaleSettings& locale,
                                      const SearchControl<RsiParameters>& control = {});
SearchResult<MacdLengths> searchMacd(const Workspace& workspace, const std::array<IntRange, 3>& ranges,
                                     const MacdLengths& held, const SearchObjective& objective, MessageSink& messages,
                                     const text::LocaleSettings& locale,
                                     const SearchControl<MacdLengths>& control = {});

// The best figure of a search as its label shows it.
std::string objectiveLabel(ObjectiveKind kind, double figure, bool macd, const text::LocaleSettings& locale);

}  // namespace orlenta::app
