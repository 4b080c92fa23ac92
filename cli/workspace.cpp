#include "cli/workspace.hpp"

#include <optional>

#include "app/chart_plots.hpp"
#include "app/chart_titles.hpp"
#include "app/load_selection.hpp"
#include "numeric/invalid_argument.hpp"
#include "transform/transformations.hpp"

namespace orlenta::cli {

namespace {

[[noreturn]] void stop(MessageSink& messages, const std::string& message) {
  messages.showMessage(message);
  throw AnalysisStop(message);
}

}  // namespace

RealVector BatchWorkspace::workSeries() const {
  RealVector ws(nobs);
  app::copyPlottedSeries(slots, ws.span());
  return ws;
}

std::vector<double> BatchWorkspace::horizontal() const {
  std::vector<double> xs;
  xs.reserve(slots.points(app::Slot::OBSY).size());
  for (const auto& p : slots.points(app::Slot::OBSY)) xs.push_back(p.x);
  return xs;
}

BatchWorkspace loadWorkspace(const host::HostApplication& host, RecordingMessageSink& messages) {
  BatchWorkspace ws;
  std::optional<app::LoadedSelection> loaded;
  try {
    loaded = app::loadSelection(host);
    ws.address = loaded->shape.selection.address();
  } catch (const host::HostError& e) {
    stop(messages, e.what());
  }
  ws.nobs = loaded->shape.nobs;
  ws.columnCount = loaded->shape.columnCount;
  if (loaded->message) {
    messages.showMessage(*loaded->message);
    throw LoadFailure(*loaded->message, ws.nobs, ws.columnCount, ws.address);
  }

  const auto& rows = loaded->rows;
  ws.values = RealVector(ws.nobs);
  std::copy(rows.values.begin(), rows.values.end(), ws.values.span().begin());
  if (ws.columnCount >= 2) {
    ws.dates = RealVector(ws.nobs);
    std::copy(rows.dates.begin(), rows.dates.end(), ws.dates.span().begin());
  }
  for (std::int32_t j = 1; j <= rows.rowsRead; ++j) {
    ws.slots.add(app::Slot::OBSY, ws.columnCount >= 2 ? ws.dates[j] : static_cast<double>(j), ws.values[j]);
  }
  return ws;
}

void applyTransform(BatchWorkspace& workspace, const TransformStep& step, RecordingMessageSink& messages,
                    const text::LocaleSettings& locale) {
  const RealVector ws = workspace.workSeries();
  const std::int32_t n = workspace.nobs;
  std::optional<RealVector> out;
  std::string title;
  try {
    switch (step.kind) {
      case TransformKind::smooth:
        out = smoothedSeries(ws, n, step.order);
        title = app::smoothTitle(step.order);
        break;
      case TransformKind::zigzag:
        out = zigZagSeries(ws, n, step.percent);
        title = app::zigZagTitle(step.percent, locale);
        break;
      case TransformKind::detrend:
        out = detrendedSeries(ws, n, step.order, messages);
        title = app::detrendTitle(step.order);
        break;
      case TransformKind::difference:
        out = differencedSeries(ws, n, step.order);
        title = app::differenceTitle(step.order);
        break;
      case TransformKind::log:
        out = loggedSeries(ws, n, messages);
        title = app::logTitle();
        break;
    }
  } catch (const InvalidArgument& e) {
    stop(messages, e.what());
  }
  // A failed transformation has shown its message; the chart stays as it was.
  if (!out) {
    throw AnalysisStop(messages.messages.empty() ? "--transform " + step.text + " failed" : messages.messages.back());
  }
  workspace.title = title;
  app::plotTransformed(workspace.slots, out->span(), workspace.dates.span(), n, workspace.columnCount);
}

}  // namespace orlenta::cli
