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

// The same for a computation with a result.
template <class Result, class Body>
Result guarded(MessageSink& messages, Body&& body) {
  Result result;
  showingRefusals(messages, [&] { result = body(); });
  return result;
}

}  // namespace orlenta::app
