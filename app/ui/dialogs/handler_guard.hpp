// Runs a dialog's handler so that nothing escapes into the event loop: a conversion error or a
// refusal of the core is shown, an analysis that stopped has shown its message already, anything
// else is shown with its text.
#pragma once

#include <exception>
#include <string>

#include "app/analysis_stop.hpp"
#include "numeric/message_sink.hpp"
#include "numeric/refusal.hpp"

namespace orlenta::app::ui {

// True when the body ran to its end.
template <class Body>
bool runGuarded(MessageSink& messages, Body&& body) {
  try {
    body();
    return true;
  } catch (const AnalysisStop&) {
    // shown where it was raised
  } catch (const Refusal& e) {
    messages.showMessage(e.what());
  } catch (const std::bad_alloc&) {
    messages.showMessage("Not enough memory for this computation");
  } catch (const std::exception& e) {
    messages.showMessage(e.what());
  } catch (...) {
    messages.showMessage("Unexpected error");
  }
  return false;
}

}  // namespace orlenta::app::ui
