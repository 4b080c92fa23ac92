// Runs a computation of the core for a dialog: a refused argument is shown and stops the analysis.
#pragma once

#include "app/analysis_stop.hpp"
#include "numeric/invalid_argument.hpp"
#include "numeric/message_sink.hpp"

namespace orlenta::app {

template <class Body>
void showingRefusals(MessageSink& messages, Body&& body) {
  try {
    body();
  } catch (const InvalidArgument& e) {
    messages.showMessage(e.what());
    throw AnalysisStop(e.what());
  }
}

}  // namespace orlenta::app
