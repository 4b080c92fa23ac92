// The indicator dialogs' "GO!": the search over the ranges on the plotted series, and what the
// dialog then holds and shows.
#pragma once

#include <array>
#include <string>

#include "app/workspace.hpp"
#include "indicators/search_types.hpp"
#include "numeric/message_sink.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::app {

// What "GO!" leaves: the combination the boxes then hold (the best one, or the one they held
// when no profit beat the start) and the best-profit label ("000000", its first text, when none did).
template <class Combination>
struct SearchResult {
  SearchOutcome<Combination> outcome;
  Combination boxes;
  std::string label;
};

// Each searches the ranges on the workspace; a range the routines refuse shows its message and
// throws AnalysisStop with it. held is what the dialog's boxes held before the search; control
// carries the progress reports and the cancel flag (a cancelled search leaves its best so far).
SearchResult<MovingAverageLengths> searchMovingAverages(const Workspace& workspace,
                                                        const std::array<IntRange, 2>& ranges,
                                                        const MovingAverageLengths& held, MessageSink& messages,
                                                        const text::LocaleSettings& locale,
                                                        const SearchControl<MovingAverageLengths>& control = {});
SearchResult<RsiParameters> searchRsi(const Workspace& workspace, const std::array<IntRange, 3>& ranges,
                                      const RsiParameters& held, MessageSink& messages,
                                      const text::LocaleSettings& locale,
                                      const SearchControl<RsiParameters>& control = {});
SearchResult<MacdLengths> searchMacd(const Workspace& workspace, const std::array<IntRange, 3>& ranges,
                                     const MacdLengths& held, MessageSink& messages, const text::LocaleSettings& locale,
                                     const SearchControl<MacdLengths>& control = {});

// The lines the dialogs show after the search, each ending in "\n": the boxes' new values, the
// best-profit label, and "Done..." for moving averages and RSI; the MACD dialog starts with its
// announcement and the count of tests run.
std::string movingAverageSearchText(const SearchResult<MovingAverageLengths>& result);
std::string rsiSearchText(const SearchResult<RsiParameters>& result);
std::string macdSearchText(const SearchResult<MacdLengths>& result);

}  // namespace orlenta::app
