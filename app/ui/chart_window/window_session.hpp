// What the chart window asks of the add-in that owns it: the workspace it shows, the error report
// its handlers run under, the add-in's messages, locale and host, and the commands that reach
// beyond the window (Plot Selection, On Sheet). The add-in's session (addin/) is the one owner.
#pragma once

#include <cstdint>
#include <functional>

#include "app/workspace.hpp"
#include "host/host_application.hpp"
#include "numeric/message_sink.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::app::ui {

class WindowSession {
 public:
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  // Runs a handler under the default error report; false (counted) when it failed.
  virtual bool guard(const std::function<void()>& handler) = 0;
  [[nodiscard]] virtual Workspace& workspace() = 0;
  [[nodiscard]] virtual const Workspace& workspace() const = 0;
  // The Y values of OBSY as the work series, checked: fails with a clear message when nothing
  // is loaded or OBSY holds fewer than nobs points.
  [[nodiscard]] virtual RealVector syncWorkSeriesFromChart() const = 0;
  [[nodiscard]] virtual MessageSink& messages() = 0;
  [[nodiscard]] virtual const text::LocaleSettings& locale() const = 0;
  // The attached host; fails when there is none.
  [[nodiscard]] virtual const host::HostApplication& host() const = 0;
  [[nodiscard]] virtual const host::HostApplication* hostOrNull() const = 0;
  // The About box's memory figure in bytes.
  [[nodiscard]] virtual std::uint64_t totalMemory() const = 0;
  // Worker threads of the dialogs' searches (0: as the machine allows).
  [[nodiscard]] virtual int searchThreads() const = 0;

  // "Plot Selection": the macro Start run again through the host.
  virtual void plotSelection() = 0;
  // "On Sheet" / "Send To Excel": the plotted series and its slots on a new sheet.
  virtual void onSheet() = 0;
  // The window has been closed: it is released and deleted once control is back in the event
  // loop; the workspace's slots and title go with it.
  virtual void chartWindowClosed() = 0;

  // Marks the add-in busy while a modal dialog of the window is open.
  class BusyScope {
   public:
    explicit BusyScope(WindowSession& session) : session_(session) { session_.modalOpened(); }
    ~BusyScope() { session_.modalClosed(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    WindowSession& session_;
  };

 protected:
  WindowSession() = default;
  ~WindowSession() = default;
  virtual void modalOpened() = 0;
  virtual void modalClosed() = 0;
};

}  // namespace orlenta::app::ui
