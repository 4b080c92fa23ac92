// What the chart window calls from its menu to open a dialog. Each creates the dialog, shows it
// application-modal, and returns its result (QDialog::Accepted after GRAPH or OK) once it has been
// destroyed. The dialog reads the plotted series from the workspace's OBSY and writes the slots and
// the title through app/'s steps, asking context.chart to show them; the opener repaints the chart
// afterwards, as after every dialog.
#pragma once

#include <optional>

#include "app/ui/common/dialog_context.hpp"
#include "app/ui/dialogs/last_graph.hpp"

namespace orlenta::app::ui {

// The height the "MovAvg" command gives the moving-average dialog.
inline constexpr int movingAverageDialogHeight = 280;

// "MovAvg", "RSI", "MACD": a GRAPH that drew replaces lastGraph (kept by the chart window until the
// next Start) with the run and its back-test report.
int runMovingAverageDialog(DialogContext& context, std::optional<LastGraph>& lastGraph);
int runRsiDialog(DialogContext& context, std::optional<LastGraph>& lastGraph);
int runMacdDialog(DialogContext& context, std::optional<LastGraph>& lastGraph);
// "Transform".
int runTransformDialog(DialogContext& context);

// "Back-test Report": the report of the last GRAPH; without one, a message says so and nothing opens
// (the result is then QDialog::Rejected).
int runBacktestReport(DialogContext& context, const std::optional<LastGraph>& lastGraph);
// "Walk-Forward...": starts on the last GRAPH's rule, or the moving averages.
int runWalkForwardDialog(DialogContext& context, const std::optional<LastGraph>& lastGraph);

// The text shown by "Back-test Report" when no GRAPH has been drawn yet.
inline constexpr const char* noGraphMessage = "No back-test to report: draw an indicator with GRAPH first";

}  // namespace orlenta::app::ui
