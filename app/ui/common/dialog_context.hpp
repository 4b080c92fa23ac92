// What the chart window gives a dialog it opens: the workspace, a handle on its chart, where
// messages go, the user's number format settings and the host.
//
// A dialog computes on workspace.workSeries() (the series plotted in OBSY), writes its lines
// into workspace.slots and its summary into workspace.title through app/'s GRAPH, OK and GO!
// steps, then asks the chart to show the workspace again.
#pragma once

#include <span>

#include "app/series_slots.hpp"
#include "app/workspace.hpp"
#include "host/host_application.hpp"
#include "numeric/message_sink.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::app::ui {

// The chart window's chart as a dialog sees it.
class ChartLink {
 public:
  virtual ~ChartLink() = default;
  // Shows the workspace's slots and title on the chart again and repaints it.
  virtual void refreshFromWorkspace() = 0;
  // Splits the chart into an upper band (left axis, 0 to 68 % of the height) and a lower band
  // (indicatorAxis made visible, 72 to 100 %) and puts the given slots on the lower band. The
  // split lasts until the next Start.
  virtual void showLowerBand(std::span<const Slot> slots) = 0;
};

struct DialogContext {
  Workspace& workspace;
  ChartLink& chart;
  MessageSink& messages;  // message boxes (a recorder in tests)
  const text::LocaleSettings& locale;
  const host::HostApplication* host = nullptr;  // the attached host (Results to Excel), or none
  int threads = 0;  // worker threads of a search; 0: ORLENTA_THREADS or the processors the process may use
};

}  // namespace orlenta::app::ui
