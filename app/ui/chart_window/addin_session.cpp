#include "app/ui/chart_window/addin_session.hpp"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QTimer>
#include <stdexcept>

#include "app/ui/chart_window/about_box.hpp"
#include "app/ui/chart_window/menu_lookup.hpp"
#include "app/ui/chart_window/panneau.hpp"
#include "numeric/refusal.hpp"
#include "toolkit/ui/event_guard.hpp"
#include "toolkit/ui/message_service.hpp"

namespace orlenta::app::ui {
namespace {

constexpr const char* messageTitle = "Orlenta";

// The add-in's texts use "\r" as a line separator in places; shown as line breaks.
std::string withLineFeeds(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\r') c = '\n';
  }
  return out;
}

// Stops what could still fire into the window's code once it is gone.
void stopTimersAndAnimations(QObject& root) {
  for (QTimer* timer : root.findChildren<QTimer*>()) timer->stop();
  for (QAbstractAnimation* animation : root.findChildren<QAbstractAnimation*>()) animation->stop();
}

}  // namespace

void AddinSession::Messages::showMessage(std::string_view text) {
  ++errors_;
  orlenta::ui::messageService().show({orlenta::ui::MessageKind::information, messageTitle, withLineFeeds(text)});
}

AddinSession::AddinSession(host::HostApplication host, SessionOptions options)
    : options_(std::move(options)),
      locale_(options_.locale ? *options_.locale : text::settingsFromUserLocale()),
      host_(std::move(host)) {
  createChartWindow();
}

AddinSession::~AddinSession() { unload(); }

const host::HostApplication& AddinSession::host() const {
  if (!host_) throw Refusal("The add-in is not attached to a spreadsheet host.");
  return *host_;
}

std::uint64_t AddinSession::totalMemory() const {
  return options_.totalMemory ? options_.totalMemory() : machineTotalMemory();
}

TPanneau& AddinSession::createChartWindow() {
  if (!chartWindow_) {
    chartWindow_ = std::make_unique<TPanneau>(*this);
    chartWindow_->setStandardDialogs(options_.unattended ? unattendedDialogs() : interactiveDialogs());
  }
  return *chartWindow_;
}

void AddinSession::chartWindowClosed() {
  if (!chartWindow_) return;
  TPanneau* window = chartWindow_.release();
  stopTimersAndAnimations(*window);
  closedWindows_.emplace_back(window);
  window->deleteLater();
  // The chart is gone with the window: what the workspace mirrored of it goes too.
  workspace_.slots.clearAll();
  workspace_.title.clear();
}

void AddinSession::setUnattended(bool on) {
  options_.unattended = on;
  if (chartWindow_) chartWindow_->setStandardDialogs(on ? unattendedDialogs() : interactiveDialogs());
}

bool AddinSession::guard(const std::function<void()>& handler) {
  if (orlenta::ui::guarded(handler)) return true;
  ++errors_;
  return false;
}

void AddinSession::unload() noexcept {
  if (unloaded_) return;
  unloaded_ = true;
  orlenta::ui::guarded([this] {
    host_.reset();
    orlenta::ui::showInformation(messageTitle, farewellMessage);
    if (chartWindow_) {
      // The ordinary close path asks its question; whatever the answer, the window goes.
      TPanneau& window = *chartWindow_;
      window.setClosingForUnload();
      window.close();
      chartWindowClosed();
    }
  });
  // Deleted now, not by the event loop: the add-in's code may be unreachable by then.
  for (QPointer<TPanneau>& window : closedWindows_) delete window.data();
  closedWindows_.clear();
  if (QCoreApplication::instance() != nullptr) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  selection_.reset();
}

int AddinSession::runMenu(const std::string& path) {
  if (!chartWindow_) {
    ++errors_;
    orlenta::ui::showError(messageTitle, "The chart window is not open: run Start first.");
    return 1;
  }
  const int errorsBefore = errors_;
  const MenuItemLookup found = findMenuItem(*chartWindow_, path);
  if (found.action == nullptr && found.button == nullptr) {
    ++errors_;
    orlenta::ui::showError(messageTitle, "No menu item \"" + path + "\" in the chart window.");
    return 1;
  }
  if (!found.enabled()) {
    ++errors_;
    orlenta::ui::showError(messageTitle, "The menu item \"" + path + "\" is not available.");
    return 1;
  }
  found.trigger();
  return errors_ == errorsBefore ? 0 : 1;
}

int AddinSession::grab(const std::string& pngPath) {
  if (!chartWindow_) {
    ++errors_;
    orlenta::ui::showError(messageTitle, "The chart window is not open: there is nothing to write.");
    return 1;
  }
  return chartWindow_->grab().save(QString::fromStdString(pngPath), "PNG") ? 0 : 1;
}

}  // namespace orlenta::app::ui
