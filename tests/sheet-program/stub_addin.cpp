// A stand-in add-in for the host program's tests: the entry points the host looks up, each
// recording its call (and, with ORLENTA_STUB_LOG set, appending it to that file).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/addin_entry.hpp"
#include "host/host_application.hpp"
#include "toolkit/ui/message_service.hpp"

namespace {

struct StubState {
  std::vector<std::string> calls;
  // Backs the pointer that stub_calls returns, so the text outlives that call.
  std::string joined;
  // Filled by a successful load and emptied by unload. Start and the menu items use it without
  // checking, so they have to be called between the two.
  std::optional<orlenta::host::HostApplication> host;
  int busy = 0;
  int errors = 0;
};

StubState& state() {
  static StubState stub;
  return stub;
}

// The log is opened and closed for each call, so earlier lines are already in the file whatever
// happens to the process later.
void record(const std::string& call) {
  state().calls.push_back(call);
  if (const char* log = std::getenv("ORLENTA_STUB_LOG")) std::ofstream(log, std::ios::app) << call << '\n';
}

// Counts the error before showing it; the count is what orlenta_addin_error_count returns until
// the next stub_reset.
void fail(const std::string& message) {
  ++state().errors;
  orlenta::ui::showError("Orlenta", message);
}

}  // namespace

extern "C" {

// Exceptions stop at this C boundary: the text is copied into the caller's buffer, cut to
// errorSize with its ending zero, and 1 is returned.
__attribute__((visibility("default"))) int orlenta_addin_load(char* error, std::size_t errorSize) {
  try {
    state().host.emplace(orlenta::host::HostApplication::attach("Excel.Application"));
    record("load " + state().host->version().substr(0, 3));
    return 0;
  } catch (const std::exception& e) {
    std::snprintf(error, errorSize, "%s", e.what());
    record("load failed");
    return 1;
  }
}

__attribute__((visibility("default"))) void orlenta_addin_unload() {
  record("unload");
  orlenta::ui::showInformation("Orlenta", "Thanks for Using\nKALMO Trevalo.");
  state().host.reset();
}

__attribute__((visibility("default"))) void Start() {
  try {
    const orlenta::host::HostRange selection = state().host->selection();
    // Recorded before the row check, so a refused selection still appears among the calls.
    record("Start " + selection.address());
    if (selection.rowCount() < 2) fail("Select at least two rows");
  } catch (const std::exception& e) {
    fail(e.what());
  }
}

__attribute__((visibility("default"))) int orlenta_addin_busy() { return state().busy; }

__attribute__((visibility("default"))) void orlenta_addin_set_unattended(int on) {
  record("unattended " + std::to_string(on));
}

// Returns 0 when the item ran and 1 after an error has been shown. A path that matches neither
// item falls through to the message at the end.
__attribute__((visibility("default"))) int orlenta_addin_run_menu(const char* path) {
  const std::string item = path;
  record("menu " + item);
  try {
    if (item == "Action/On Sheet") {
      state().host->setScreenUpdating(false);
      state().host->addWorksheet();
      state().host->cells(1, 1).setValue(std::string_view("Actual"));
      state().host->cells(2, 1).setValue(12.5);
      state().host->setScreenUpdating(true);
      return 0;
    }
    if (item == "Plot Selection") {
      // Goes through the host, which finds Start by its name, so a "Start" entry follows the
      // "menu" one.
      state().host->run("Start");
      return 0;
    }
  } catch (const std::exception& e) {
    fail(e.what());
    return 1;
  }
  fail("No menu item \"" + item + "\"");
  return 1;
}

__attribute__((visibility("default"))) int orlenta_addin_grab(const char* pngPath) {
  record(std::string("grab ") + pngPath);
  std::ofstream out(pngPath, std::ios::binary);
  out << "\x89PNG stub";
  // A path that could not be opened leaves the stream in a failed state, which gives 1.
  return out ? 0 : 1;
}

__attribute__((visibility("default"))) int orlenta_addin_error_count() { return state().errors; }

// Test controls.
__attribute__((visibility("default"))) const char* stub_calls() {
  // Rebuilt on each call, one line per recorded call, so a pointer from an earlier call must not
  // be used any more. Stub splits the text at once.
  state().joined.clear();
  for (const std::string& call : state().calls) state().joined += call + "\n";
  return state().joined.c_str();
}
// Leaves the host object alone, as that belongs to load and unload.
__attribute__((visibility("default"))) void stub_reset() {
  state().calls.clear();
  state().busy = 0;
  state().errors = 0;
}
__attribute__((visibility("default"))) void stub_set_busy(int busy) { state().busy = busy; }

}  // extern "C"
