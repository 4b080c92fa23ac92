#include "calc/launcher/start_command.hpp"

#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexContainer.hpp>
#include <com/sun/star/container/XSet.hpp>
#include <com/sun/star/frame/XLayoutManager.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/lang/XSingleComponentFactory.hpp>
#include <com/sun/star/ui/ItemType.hpp>
#include <com/sun/star/ui/XUIElement.hpp>
#include <com/sun/star/ui/XUIElementSettings.hpp>
#include <cppuhelper/implbase2.hxx>
#include <rtl/ref.hxx>

#include "calc/uno_text.hpp"
#include "host/dispatch.hpp"

namespace orlenta::calc::launcher {

namespace css = com::sun::star;
namespace uno = css::uno;
using uno::Reference;
using uno::UNO_QUERY;
using uno::UNO_QUERY_THROW;

namespace {

constexpr const char* menuUrl = "vnd.orlenta:Menu";
constexpr const char* menuBar = "private:resource/menubar/menubar";

// This session's name in the office's service manager: a process's own, never reused, so a
// factory left behind by a launcher that ended uncleanly is never the one asked.
std::string sessionServiceName() {
  static std::atomic<int> counter{0};
  return "org.orlenta.calc.Start." + std::to_string(::getpid()) + "." + std::to_string(++counter);
}

// The factory the office's service handler calls when Start is chosen: it only posts Start to
// this program's event loop and answers with itself.
class StartFactory final : public cppu::WeakImplHelper2<css::lang::XSingleComponentFactory, css::lang::XServiceInfo> {
 public:
  StartFactory(std::shared_ptr<StartTarget> target, const rtl::OUString& name)
      : target_(std::move(target)), name_(name) {}

  // XSingleComponentFactory
  Reference<uno::XInterface> SAL_CALL createInstanceWithContext(const Reference<uno::XComponentContext>&) override {
    post();
    return static_cast<cppu::OWeakObject*>(this);
  }
  Reference<uno::XInterface> SAL_CALL createInstanceWithArgumentsAndContext(
      const uno::Sequence<uno::Any>&, const Reference<uno::XComponentContext>& context) override {
    return createInstanceWithContext(context);
  }
  // XServiceInfo
  rtl::OUString SAL_CALL getImplementationName() override { return name_; }
  sal_Bool SAL_CALL supportsService(const rtl::OUString& name) override { return name == name_; }
  uno::Sequence<rtl::OUString> SAL_CALL getSupportedServiceNames() override { return {&name_, 1}; }

 private:
  void post() const {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) return;
    QMetaObject::invokeMethod(
        application,
        [target = target_] {
          std::function<void()> run;
          {
            const std::lock_guard lock(target->mutex);
            run = target->onStart;
          }
          if (run) run();
        },
        Qt::QueuedConnection);
  }

  std::shared_ptr<StartTarget> target_;
  rtl::OUString name_;
};

uno::Sequence<css::beans::PropertyValue> menuItem(const std::string& url, const char* label) {
  const css::beans::PropertyValue item[] = {propertyValue("CommandURL", uno::Any(fromUtf8(url))),
                                            propertyValue("Label", uno::Any(rtl::OUString::createFromAscii(label))),
                                            propertyValue("Type", uno::Any(css::ui::ItemType::DEFAULT))};
  return {item, 3};
}

// The frame's menu bar and its settings, or nulls when it has none.
struct MenuBar {
  Reference<css::ui::XUIElement> element;
  Reference<css::ui::XUIElementSettings> settings;
};

MenuBar menuBarOf(const Reference<css::frame::XFrame>& frame) {
  const Reference<css::beans::XPropertySet> properties(frame, UNO_QUERY);
  if (!properties.is()) return {};
  Reference<css::frame::XLayoutManager> layout;
  properties->getPropertyValue("LayoutManager") >>= layout;
  if (!layout.is()) return {};
  Reference<css::ui::XUIElement> element = layout->getElement(rtl::OUString::createFromAscii(menuBar));
  Reference<css::ui::XUIElementSettings> settings(element, UNO_QUERY);
  if (!settings.is()) return {};
  return {element, settings};
}

sal_Int32 indexOfMenu(const Reference<css::container::XIndexContainer>& items) {
  for (sal_Int32 i = 0; i < items->getCount(); ++i) {
    uno::Sequence<css::beans::PropertyValue> entry;
    items->getByIndex(i) >>= entry;
    for (const css::beans::PropertyValue& p : entry) {
      rtl::OUString url;
      if (p.Name == "CommandURL" && (p.Value >>= url) && url.equalsAscii(menuUrl)) return i;
    }
  }
  return -1;
}

// The Start items of the Orlenta menu: one per session that uses the window's menu, so the menu
// lives as long as any of them and is taken off by the last.
Reference<css::container::XIndexContainer> popupOf(const uno::Sequence<css::beans::PropertyValue>& menu) {
  Reference<css::container::XIndexContainer> popup;
  for (const css::beans::PropertyValue& p : menu) {
    if (p.Name == "ItemDescriptorContainer") p.Value >>= popup;
  }
  return popup;
}

sal_Int32 indexOfItem(const Reference<css::container::XIndexContainer>& popup, const std::string& url) {
  const rtl::OUString wanted = fromUtf8(url);
  for (sal_Int32 i = 0; i < popup->getCount(); ++i) {
    uno::Sequence<css::beans::PropertyValue> entry;
    popup->getByIndex(i) >>= entry;
    for (const css::beans::PropertyValue& p : entry) {
      rtl::OUString command;
      if (p.Name == "CommandURL" && (p.Value >>= command) && command == wanted) return i;
    }
  }
  return -1;
}

bool addMenu(const Reference<uno::XComponentContext>& context, const Reference<css::frame::XFrame>& frame,
             const std::string& startUrl) {
  const MenuBar bar = menuBarOf(frame);
  if (!bar.settings.is()) return false;
  // Changed for this window only: never written to the user's configuration.
  const Reference<css::beans::XPropertySet> barProperties(bar.element, UNO_QUERY);
  if (barProperties.is()) barProperties->setPropertyValue("Persistent", uno::Any(false));
  const Reference<css::container::XIndexContainer> items(bar.settings->getSettings(true), UNO_QUERY_THROW);
  const sal_Int32 existing = indexOfMenu(items);
  if (existing >= 0) {
    // Another session's menu: this session's Start joins it.
    uno::Sequence<css::beans::PropertyValue> menu;
    items->getByIndex(existing) >>= menu;
    const Reference<css::container::XIndexContainer> popup = popupOf(menu);
    if (popup.is()) {
      popup->insertByIndex(popup->getCount(), uno::Any(menuItem(startUrl, "~Start")));
      items->replaceByIndex(existing, uno::Any(menu));
      bar.settings->setSettings(Reference<css::container::XIndexAccess>(items, UNO_QUERY_THROW));
      return true;
    }
    items->removeByIndex(existing);
  }
  const Reference<css::lang::XSingleComponentFactory> factory(items, UNO_QUERY_THROW);
  const Reference<css::container::XIndexContainer> popup(factory->createInstanceWithContext(context), UNO_QUERY_THROW);
  popup->insertByIndex(0, uno::Any(menuItem(startUrl, "~Start")));
  uno::Sequence<css::beans::PropertyValue> menu = menuItem(menuUrl, "~Orlenta");
  menu.realloc(4);
  menu.getArray()[3] = propertyValue("ItemDescriptorContainer", uno::Any(popup));
  // Before the last menu (Help).
  const sal_Int32 index = existing >= 0 ? existing : std::max<sal_Int32>(0, items->getCount() - 1);
  items->insertByIndex(index, uno::Any(menu));
  bar.settings->setSettings(Reference<css::container::XIndexAccess>(items, UNO_QUERY_THROW));
  return true;
}

void removeMenu(const Reference<css::frame::XFrame>& frame, const std::string& startUrl) {
  const MenuBar bar = menuBarOf(frame);
  if (!bar.settings.is()) return;
  const Reference<css::container::XIndexContainer> items(bar.settings->getSettings(true), UNO_QUERY_THROW);
  const sal_Int32 index = indexOfMenu(items);
  if (index < 0) return;
  uno::Sequence<css::beans::PropertyValue> menu;
  items->getByIndex(index) >>= menu;
  const Reference<css::container::XIndexContainer> popup = popupOf(menu);
  if (popup.is()) {
    const sal_Int32 item = indexOfItem(popup, startUrl);
    if (item < 0) return;  // not this session's: another one's menu stays
    popup->removeByIndex(item);
  }
  if (popup.is() && popup->getCount() > 0) {
    items->replaceByIndex(index, uno::Any(menu));
  } else {
    items->removeByIndex(index);
  }
  bar.settings->setSettings(Reference<css::container::XIndexAccess>(items, UNO_QUERY_THROW));
}

bool hasMenuItem(const Reference<css::frame::XFrame>& frame, const std::string& startUrl) {
  const MenuBar bar = menuBarOf(frame);
  if (!bar.settings.is()) return false;
  const Reference<css::container::XIndexContainer> items(bar.settings->getSettings(true), UNO_QUERY_THROW);
  const sal_Int32 index = indexOfMenu(items);
  if (index < 0) return false;
  uno::Sequence<css::beans::PropertyValue> menu;
  items->getByIndex(index) >>= menu;
  const Reference<css::container::XIndexContainer> popup = popupOf(menu);
  return popup.is() && indexOfItem(popup, startUrl) >= 0;
}

}  // namespace

void removeStartMenu(const Reference<css::frame::XFrame>& frame, const std::string& startUrl) noexcept {
  try {
    removeMenu(frame, startUrl);
  } catch (...) {
    // The window is closing or the office is gone.
  }
}

StartCommand::StartCommand(const Reference<uno::XComponentContext>& context, const Reference<css::frame::XFrame>& frame,
                           std::function<void()> onStart)
    : context_(context), frame_(frame), target_(std::make_shared<StartTarget>()) {
  target_->onStart = std::move(onStart);
  const std::string name = sessionServiceName();
  const rtl::Reference<StartFactory> factory(new StartFactory(target_, fromUtf8(name)));
  officeCall("Adding Start to LibreOffice", [&] {
    const Reference<css::container::XSet> services(context_->getServiceManager(), UNO_QUERY_THROW);
    services->insert(uno::Any(Reference<css::lang::XSingleComponentFactory>(factory.get())));
  });
  factory_ = static_cast<cppu::OWeakObject*>(factory.get());
  commandUrl_ = "service:" + name;
  try {
    menuShown_ = addMenu(context_, frame_, commandUrl_);
  } catch (const uno::Exception&) {
    menuShown_ = false;  // Start stays reachable as a command; the menu is a convenience
  }
}

bool startMenuHolds(const Reference<css::frame::XFrame>& frame, const std::string& startUrl) noexcept {
  try {
    return hasMenuItem(frame, startUrl);
  } catch (...) {
    return false;
  }
}

StartCommand::~StartCommand() {
  {
    const std::lock_guard lock(target_->mutex);
    target_->onStart = nullptr;
  }
  if (menuShown_) removeStartMenu(frame_, commandUrl_);
  try {
    const Reference<css::container::XSet> services(context_->getServiceManager(), UNO_QUERY_THROW);
    services->remove(uno::Any(Reference<css::lang::XSingleComponentFactory>(factory_, UNO_QUERY_THROW)));
  } catch (...) {
    // The office is gone: nothing left to remove.
  }
}

}  // namespace orlenta::calc::launcher
