// What every command of the batch tool works with: its options, the workspace, where its text
// and JSON go, and the messages the window would have shown.
#pragma once

#include <optional>
#include <string>

#include "app/analysis_stop.hpp"
#include "app/workspace.hpp"
#include "chart/model/chart.hpp"
#include "cli/json_writer.hpp"
#include "cli/options.hpp"
#include "cli/run_terminal.hpp"
#include "numeric/message_sink.hpp"
#include "sheet/embedded_host.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::cli {

struct CommandContext {
  const BatchOptions& options;
  app::Workspace& workspace;
  sheet::EmbeddedHost& host;
  const text::LocaleSettings& locale;  // for the texts (reports, titles, labels)
  RecordingMessageSink& messages;
  std::string& text;                // text output
  JsonWriter& json;                 // inside the document's object: commands add their keys
  bool colour;                      // red report rows in red (stdout is a terminal)
  const RunTerminal& terminal;      // a long search's progress and what stops it
  chart::Chart* picture = nullptr;  // with --plot: the command draws its results into it
  // Set by a command whose output is printed but which did not succeed (a fit that failed, a
  // search stopped by the user): the message for stderr and the JSON "error", and exit status 1.
  std::optional<std::string> failure{};
};

// identify, estimate, forecast: the Box-Jenkins window's commands.
void runIdentify(CommandContext& context);
void runEstimate(CommandContext& context);
void runForecast(CommandContext& context);
// select: the grid of models ranked, then the estimation report of the best one.
void runSelect(CommandContext& context);
// movavg, rsi, macd: the indicator dialog's "GO!" (with --search) and "GRAPH" of the command's rule.
void runIndicator(CommandContext& context);
// transform: the series after the --transform steps.
void runTransformOnly(CommandContext& context);

// Writes the copy of the workbook with the "On Sheet" layout of the plotted slots.
void exportPlottedSlots(CommandContext& context);

// Saves the workbook to the --export file; InputError when the target may not be written.
void saveExport(CommandContext& context);

}  // namespace orlenta::cli
