// The add-in's workspace record, one per process while the add-in is loaded: the attached host,
// the one chart window, the selection of the last accepted Start and the loaded series, with
// the load and unload sequences, Start, the export and the scripting entries.
//
// Constructing the session is the load sequence (the host is attached by the caller): it
// creates the chart window, hidden. unload() is the unload sequence. The add-in changes no
// application-wide Qt state, so there is nothing to save at load and restore at unload.
#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/chart_window/window_session.hpp"
#include "app/workspace.hpp"
#include "host/host_application.hpp"
#include "numeric/message_sink.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::app::ui {

class TPanneau;

inline constexpr const char* farewellMessage = "Thanks for Using\nKALMO Trevalo.";
inline constexpr const char* startedMessage = "Done...";

struct SessionOptions {
  bool unattended = false;                     // standard dialogs answered with Cancel, nothing blocks
  std::function<std::uint64_t()> totalMemory;  // the About box's figure; the machine's when empty
  std::optional<text::LocaleSettings> locale;  // the user's when empty
  int threads = 0;                             // the searches' worker threads; 0: the machine's
};

class AddinSession final : public WindowSession {
 public:
  AddinSession(host::HostApplication host, SessionOptions options = {});
  ~AddinSession();
  AddinSession(const AddinSession&) = delete;
  AddinSession& operator=(const AddinSession&) = delete;

  // The unload sequence: host released, farewell message, the chart window closed through its
  // ordinary path (its answer ignored) and deleted at once with every deferred deletion, the
  // selection released. Runs once.
  void unload() noexcept;

  // The macro Start: the host's selection into the workspace, plotted in OBSY. A host that has
  // ended is reported as such.
  void start();
  // "On Sheet" / "Send To Excel": the plotted series and its slots on a new sheet.
  void onSheet() override;
  // "Plot Selection": Start run again through the host, as the macro's caller would.
  void plotSelection() override { host().run("Start"); }
  // The Y values of OBSY as the work series, checked: fails with a clear message when nothing
  // is loaded or OBSY holds fewer than nobs points.
  [[nodiscard]] RealVector syncWorkSeriesFromChart() const override;

  // The chart window, made (hidden) when none exists.
  TPanneau& createChartWindow();
  [[nodiscard]] TPanneau* chartWindow() const { return chartWindow_.get(); }
  // Called by the window when it has been closed: it is released and deleted once control is
  // back in the event loop (or at unload); the workspace's slots and title go with it.
  void chartWindowClosed() override;

  // The scripting entries.
  [[nodiscard]] bool busy() const { return busy_ > 0; }
  void setUnattended(bool on);
  [[nodiscard]] bool unattended() const { return options_.unattended; }
  // Runs a menu item or tool button by its captions ("Action/On Sheet") or hint; 0 when it ran
  // without an error message.
  int runMenu(const std::string& path);
  // The chart window as a PNG image; 0 when written.
  int grab(const std::string& pngPath);
  [[nodiscard]] int errorCount() const { return errors_; }

  // Runs a handler under the default error report; false (counted) when it failed.
  bool guard(const std::function<void()>& handler) override;

  [[nodiscard]] Workspace& workspace() override { return workspace_; }
  [[nodiscard]] const Workspace& workspace() const override { return workspace_; }
  [[nodiscard]] const host::HostApplication& host() const override;
  [[nodiscard]] const host::HostApplication* hostOrNull() const override { return host_ ? &*host_ : nullptr; }
  [[nodiscard]] const std::optional<host::HostRange>& selection() const { return selection_; }
  [[nodiscard]] MessageSink& messages() override { return messages_; }
  [[nodiscard]] const text::LocaleSettings& locale() const override { return locale_; }
  [[nodiscard]] std::uint64_t totalMemory() const override;
  [[nodiscard]] int searchThreads() const override { return options_.threads; }

 private:
  // A modal dialog of the window marks the add-in busy while it is open.
  void modalOpened() override { ++busy_; }
  void modalClosed() override { --busy_; }
  void startOnSelection();

  // Shows the add-in's messages through the process's message service and counts them.
  class Messages final : public MessageSink {
   public:
    explicit Messages(int& errors) : errors_(errors) {}
    void showMessage(std::string_view text) override;

   private:
    int& errors_;
  };

  SessionOptions options_;
  text::LocaleSettings locale_;
  std::optional<host::HostApplication> host_;
  std::unique_ptr<TPanneau> chartWindow_;
  std::vector<QPointer<TPanneau>> closedWindows_;  // released, deletion pending
  std::optional<host::HostRange> selection_;
  Workspace workspace_;
  int errors_ = 0;
  int busy_ = 0;
  bool unloaded_ = false;
  Messages messages_{errors_};
};

}  // namespace orlenta::app::ui
