// The add-in's entry points (host/addin_entry.hpp): the load and unload hooks, the macro Start
// and the scripting entries. The session they share is the process's one workspace; nothing
// escapes from them into the host.
#include "host/addin_entry.hpp"

#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>

#include "app/ui/chart_window/addin_session.hpp"
#include "app/ui/chart_window/addin_settings.hpp"
#include "toolkit/ui/event_guard.hpp"

#define ORLENTA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using orlenta::app::ui::AddinSession;

// What the hooks share between load and unload (the add-in's process-wide record).
struct AddinState {
  std::unique_ptr<AddinSession> session;
  bool unattended = false;
};

AddinState& addin() {
  static AddinState state;
  return state;
}

void writeError(char* error, std::size_t size, const std::string& text) {
  if (error != nullptr && size > 0) std::snprintf(error, size, "%s", text.c_str());
}

}  // namespace

ORLENTA_EXPORT int orlenta_addin_load(char* error, std::size_t errorSize) {
  try {
    if (addin().session) return 0;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
      writeError(error, errorSize, "the add-in needs the host program's QApplication");
      return 1;
    }
    orlenta::host::HostApplication host = orlenta::host::HostApplication::attach("Excel.Application");
    orlenta::app::ui::SessionOptions options;
    options.unattended = addin().unattended;
    options.threads = orlenta::app::ui::searchThreads();
    addin().session = std::make_unique<AddinSession>(std::move(host), std::move(options));
    return 0;
  } catch (const std::exception& e) {
    writeError(error, errorSize, e.what());
  } catch (...) {
    writeError(error, errorSize, "unknown error");
  }
  return 1;
}

ORLENTA_EXPORT void orlenta_addin_unload() {
  try {
    if (!addin().session) return;
    addin().session->unload();
    addin().session.reset();
  } catch (...) {
    orlenta::ui::reportError(orlenta::ui::currentErrorMessage());
  }
}

ORLENTA_EXPORT void Start() {
  try {
    if (addin().session) addin().session->start();
  } catch (...) {
    orlenta::ui::reportError(orlenta::ui::currentErrorMessage());
  }
}

ORLENTA_EXPORT int orlenta_addin_busy() { return addin().session && addin().session->busy() ? 1 : 0; }

ORLENTA_EXPORT void orlenta_addin_set_unattended(int on) {
  addin().unattended = on != 0;
  if (addin().session) addin().session->setUnattended(on != 0);
}

ORLENTA_EXPORT int orlenta_addin_run_menu(const char* path) {
  try {
    if (!addin().session || path == nullptr) return 1;
    return addin().session->runMenu(path);
  } catch (...) {
    orlenta::ui::reportError(orlenta::ui::currentErrorMessage());
    return 1;
  }
}

ORLENTA_EXPORT int orlenta_addin_grab(const char* pngPath) {
  try {
    if (!addin().session || pngPath == nullptr) return 1;
    return addin().session->grab(pngPath);
  } catch (...) {
    orlenta::ui::reportError(orlenta::ui::currentErrorMessage());
    return 1;
  }
}

ORLENTA_EXPORT int orlenta_addin_error_count() { return addin().session ? addin().session->errorCount() : 0; }
