#include "calc/launcher/start_command.hpp"

#include <QCoreApplication>
#include <QMetaObject>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexContainer.hpp>
#include <com/sun/star/frame/XDispatch.hpp>
#include <com/sun/star/frame/XDispatchProviderInterception.hpp>
#include <com/sun/star/frame/XDispatchProviderInterceptor.hpp>
#include <com/sun/star/frame/XLayoutManager.hpp>
#include <com/sun/star/lang/XSingleComponentFactory.hpp>
#include <com/sun/star/ui/ItemType.hpp>
#include <com/sun/star/ui/XUIElement.hpp>
#include <com/sun/star/ui/XUIElementSettings.hpp>
#include <cppuhelper/implbase2.hxx>

#include "calc/uno_text.hpp"

namespace orlenta::calc::launcher {

namespace css = com::sun::star;
namespace uno = css::uno;
using uno::Reference;
using uno::UNO_QUERY;
using uno::UNO_QUERY_THROW;

namespace {

constexpr const char* menuUrl = "vnd.orlenta:Menu";
constexpr const char* menuBar = "private:resource/menubar/menubar";

class Interceptor final
    : public cppu::WeakImplHelper2<css::frame::XDispatchProviderInterceptor, css::frame::XDispatch> {
 public:
  explicit Interceptor(std::shared_ptr<StartTarget> target) : target_(std::move(target)) {}

  // XDispatchProvider
  Reference<css::frame::XDispatch> SAL_CALL queryDispatch(const css::util::URL& url, const rtl::OUString& frameName,
                                                          sal_Int32 flags) override {
    if (url.Complete.equalsAscii(startCommandUrl)) return this;
    const Reference<css::frame::XDispatchProvider> slave = slave_;
    return slave.is() ? slave->queryDispatch(url, frameName, flags) : Reference<css::frame::XDispatch>();
  }
  uno::Sequence<Reference<css::frame::XDispatch>> SAL_CALL
  queryDispatches(const uno::Sequence<css::frame::DispatchDescriptor>& requests) override {
    uno::Sequence<Reference<css::frame::XDispatch>> found(requests.getLength());
    for (sal_Int32 i = 0; i < requests.getLength(); ++i) {
      found.getArray()[i] = queryDispatch(requests[i].FeatureURL, requests[i].FrameName, requests[i].SearchFlags);
    }
    return found;
  }
  // XDispatchProviderInterceptor
  Reference<css::frame::XDispatchProvider> SAL_CALL getSlaveDispatchProvider() override { return slave_; }
  void SAL_CALL setSlaveDispatchProvider(const Reference<css::frame::XDispatchProvider>& slave) override {
    slave_ = slave;
  }
  Reference<css::frame::XDispatchProvider> SAL_CALL getMasterDispatchProvider() override { return master_; }
  void SAL_CALL setMasterDispatchProvider(const Reference<css::frame::XDispatchProvider>& master) override {
    master_ = master;
  }
  // XDispatch: the office's thread only posts the command to this program's event loop.
  void SAL_CALL dispatch(const css::util::URL& url, const uno::Sequence<css::beans::PropertyValue>&) override {
    if (!url.Complete.equalsAscii(startCommandUrl)) return;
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
  void SAL_CALL addStatusListener(const Reference<css::frame::XStatusListener>&, const css::util::URL&) override {}
  void SAL_CALL removeStatusListener(const Reference<css::frame::XStatusListener>&, const css::util::URL&) override {}

 private:
  std::shared_ptr<StartTarget> target_;
  Reference<css::frame::XDispatchProvider> slave_;
  Reference<css::frame::XDispatchProvider> master_;
};

css::beans::PropertyValue property(const char* name, uno::Any value) {
  css::beans::PropertyValue p;
  p.Name = rtl::OUString::createFromAscii(name);
  p.Value = std::move(value);
  return p;
}

uno::Sequence<css::beans::PropertyValue> menuItem(const char* url, const char* label) {
  const css::beans::PropertyValue item[] = {property("CommandURL", uno::Any(rtl::OUString::createFromAscii(url))),
                                            property("Label", uno::Any(rtl::OUString::createFromAscii(label))),
                                            property("Type", uno::Any(css::ui::ItemType::DEFAULT))};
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

bool addMenu(const Reference<uno::XComponentContext>& context, const Reference<css::frame::XFrame>& frame) {
  const MenuBar bar = menuBarOf(frame);
  if (!bar.settings.is()) return false;
  // Changed for this window only: never written to the user's configuration.
  const Reference<css::beans::XPropertySet> barProperties(bar.element, UNO_QUERY);
  if (barProperties.is()) barProperties->setPropertyValue("Persistent", uno::Any(false));
  const Reference<css::container::XIndexContainer> items(bar.settings->getSettings(true), UNO_QUERY_THROW);
  if (indexOfMenu(items) >= 0) return true;
  const Reference<css::lang::XSingleComponentFactory> factory(items, UNO_QUERY_THROW);
  const Reference<css::container::XIndexContainer> popup(factory->createInstanceWithContext(context), UNO_QUERY_THROW);
  popup->insertByIndex(0, uno::Any(menuItem(startCommandUrl, "~Start")));
  uno::Sequence<css::beans::PropertyValue> menu = menuItem(menuUrl, "~Orlenta");
  menu.realloc(4);
  menu.getArray()[3] = property("ItemDescriptorContainer", uno::Any(popup));
  // Before the last menu (Help).
  items->insertByIndex(std::max<sal_Int32>(0, items->getCount() - 1), uno::Any(menu));
  bar.settings->setSettings(Reference<css::container::XIndexAccess>(items, UNO_QUERY_THROW));
  return true;
}

void removeMenu(const Reference<css::frame::XFrame>& frame) {
  const MenuBar bar = menuBarOf(frame);
  if (!bar.settings.is()) return;
  const Reference<css::container::XIndexContainer> items(bar.settings->getSettings(true), UNO_QUERY_THROW);
  const sal_Int32 index = indexOfMenu(items);
  if (index < 0) return;
  items->removeByIndex(index);
  bar.settings->setSettings(Reference<css::container::XIndexAccess>(items, UNO_QUERY_THROW));
}

}  // namespace

StartCommand::StartCommand(Reference<uno::XComponentContext> context, Reference<css::frame::XFrame> frame,
                           std::function<void()> onStart)
    : frame_(std::move(frame)), target_(std::make_shared<StartTarget>()) {
  target_->onStart = std::move(onStart);
  const rtl::Reference<Interceptor> interceptor(new Interceptor(target_));
  officeCall("Adding Start to LibreOffice", [&] {
    Reference<css::frame::XDispatchProviderInterception>(frame_, UNO_QUERY_THROW)
        ->registerDispatchProviderInterceptor(Reference<css::frame::XDispatchProviderInterceptor>(interceptor.get()));
  });
  interceptor_ = static_cast<cppu::OWeakObject*>(interceptor.get());
  try {
    menuShown_ = addMenu(context, frame_);
  } catch (const uno::Exception&) {
    menuShown_ = false;  // Start stays reachable as a command; the menu is a convenience
  }
}

StartCommand::~StartCommand() {
  {
    const std::lock_guard lock(target_->mutex);
    target_->onStart = nullptr;
  }
  try {
    if (menuShown_) removeMenu(frame_);
  } catch (...) {
  }
  try {
    const Reference<css::frame::XDispatchProviderInterceptor> interceptor(interceptor_, UNO_QUERY);
    Reference<css::frame::XDispatchProviderInterception>(frame_, UNO_QUERY_THROW)
        ->releaseDispatchProviderInterceptor(interceptor);
  } catch (...) {
    // The office is gone or the window closed: nothing left to remove.
  }
}

}  // namespace orlenta::calc::launcher
