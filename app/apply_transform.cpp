#include "app/apply_transform.hpp"

#include <optional>
#include <string>

#include "app/analysis_stop.hpp"
#include "app/chart_plots.hpp"
#include "app/chart_titles.hpp"
#include "app/refusal_guard.hpp"
#include "transform/transformations.hpp"

namespace orlenta::app {

namespace {

// Passes messages on and keeps the last one, the text a failed transformation stops with.
class LastMessage final : public MessageSink {
 public:
  explicit LastMessage(MessageSink& next) : next_(next) {}
  void showMessage(std::string_view text) override {
    last = std::string(text);
    next_.showMessage(text);
  }
  std::optional<std::string> last;

 private:
  MessageSink& next_;
};

}  // namespace

void applyTransform(Workspace& workspace, const TransformStep& step, MessageSink& messages,
                    const text::LocaleSettings& locale) {
  const RealVector series = workspace.workSeries();
  const std::int32_t n = workspace.nobs;
  LastMessage shown(messages);
  std::optional<RealVector> out;
  std::string title;
  showingRefusals(messages, [&] {
    switch (step.kind) {
      case TransformKind::smooth:
        out = smoothedSeries(series, n, step.order);
        title = smoothTitle(step.order);
        break;
      case TransformKind::zigzag:
        out = zigZagSeries(series, n, step.percent);
        title = zigZagTitle(step.percent, locale);
        break;
      case TransformKind::detrend:
        out = detrendedSeries(series, n, step.order, shown);
        title = detrendTitle(step.order);
        break;
      case TransformKind::difference:
        out = differencedSeries(series, n, step.order);
        title = differenceTitle(step.order);
        break;
      case TransformKind::log:
        out = loggedSeries(series, n, shown);
        title = logTitle();
        break;
    }
  });
  // A failed transformation has shown its message; the chart stays as it was.
  if (!out) throw AnalysisStop(shown.last.value_or(step.text + ": the transformation failed"));
  workspace.title = title;
  plotTransformed(workspace.slots, out->span(), workspace.dates.span(), n, workspace.columnCount);
}

}  // namespace orlenta::app
