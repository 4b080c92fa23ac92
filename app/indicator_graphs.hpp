// The indicator dialogs' "GRAPH": the indicator lines on the plotted series, the back-test profit
// on the values as read, the chart's slots filled and its title written.
#pragma once

#include "app/workspace.hpp"
#include "indicators/search_types.hpp"
#include "numeric/message_sink.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::app {

// Each returns the profit shown in the title. A length the routines refuse shows its message and
// throws AnalysisStop with it; the chart then stays as it was.

// Simple averages of L1 (XMA1) and L2 (XMA2), their crossover back-tested from max(L1, L2).
double graphMovingAverages(Workspace& workspace, const MovingAverageLengths& lengths, MessageSink& messages,
                           const text::LocaleSettings& locale);
// The RSI (XRSI) and its two levels, the band rule back-tested from the RSI length.
double graphRsi(Workspace& workspace, const RsiParameters& parameters, MessageSink& messages,
                const text::LocaleSettings& locale);
// The MACD line (XMACD) and its envelope (XMACDSIG), their crossover back-tested from position 2.
double graphMacd(Workspace& workspace, const MacdLengths& lengths, MessageSink& messages,
                 const text::LocaleSettings& locale);

}  // namespace orlenta::app
