// The batch tool's workspace: the series loaded from the host, the chart's slots and title, and
// the transformations applied to the plotted series as the transformations dialog applies them.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/series_slots.hpp"
#include "cli/options.hpp"
#include "host/host_application.hpp"
#include "numeric/arrays.hpp"
#include "numeric/message_sink.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::cli {

// The analysis stopped with a message the window would have shown (exit status 1).
class AnalysisStop : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The selection could not be loaded; its size and address are known all the same.
class LoadFailure : public AnalysisStop {
 public:
  LoadFailure(const std::string& message, std::int32_t nobs, std::int32_t columnCount, std::string address)
      : AnalysisStop(message), nobs(nobs), columnCount(columnCount), address(std::move(address)) {}
  std::int32_t nobs;
  std::int32_t columnCount;
  std::string address;
};

struct BatchWorkspace {
  std::int32_t nobs = 0;
  std::int32_t columnCount = 0;
  RealVector values;  // the observations as read, 1..nobs
  RealVector dates;   // with two or more columns, 1..nobs
  app::SeriesSlots slots;
  std::string address;  // the selection's Address
  std::string title;    // the chart title the last command wrote

  // The Y values plotted in OBSY, 1..nobs (what a dialog computes on).
  [[nodiscard]] RealVector workSeries() const;
  // The X values of OBSY.
  [[nodiscard]] std::vector<double> horizontal() const;
};

// Reads the host's selection as Start does and plots it in OBSY. Throws LoadFailure with
// "No Range Selected!" or the load-failure message; a host failure on the selection itself
// throws AnalysisStop with the host's text.
BatchWorkspace loadWorkspace(const host::HostApplication& host, RecordingMessageSink& messages);

// Runs one transformation on the plotted series and draws the result into OBSY with its title.
// A refused argument or a failed transformation throws AnalysisStop after recording the message.
void applyTransform(BatchWorkspace& workspace, const TransformStep& step, RecordingMessageSink& messages,
                    const text::LocaleSettings& locale);

}  // namespace orlenta::cli
