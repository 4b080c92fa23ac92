#include "calc/launcher/menu_watcher.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XFrames.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <vector>

#include "calc/launcher/start_command.hpp"
#include "calc/office_connection.hpp"
#include "calc/uno_text.hpp"

extern char** environ;  // NOLINT(readability-redundant-declaration): as POSIX asks

namespace orlenta::calc::launcher {
namespace {

constexpr int lifelineDescriptor = 3;
constexpr char cleanedUp = 'q';
constexpr char locking = 'l';
constexpr char unlocked = 'u';
constexpr char followed = 'd';  // followed by the document's key and a newline

namespace css = com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY;

// The document the session worked on, by its claim's key (URL, or the office's id of an unsaved one).
Reference<css::frame::XModel> documentOf(const OfficeConnection& office, const std::string& pipeName,
                                         const std::string& key) {
  const Reference<css::container::XEnumeration> components = office.desktop()->getComponents()->createEnumeration();
  while (components->hasMoreElements()) {
    const Reference<css::frame::XModel> model(components->nextElement(), UNO_QUERY);
    if (!model.is()) continue;
    if (toUtf8(model->getURL()) == key) return model;
    const Reference<css::beans::XPropertySet> properties(model, UNO_QUERY);
    rtl::OUString id;
    if (properties.is() && (properties->getPropertyValue("RuntimeUID") >>= id) &&
        "office " + pipeName + " document " + toUtf8(id) == key) {
      return model;
    }
  }
  return {};
}

}  // namespace

MenuWatcher::MenuWatcher(const std::filesystem::path& program, const std::string& pipeName, const std::string& startUrl,
                         const std::string& documentKey)
    : documentKey_(documentKey) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  // The read end becomes descriptor 3 of the watcher (dup2 clears close-on-exec).
  ::posix_spawn_file_actions_adddup2(&actions, ends[0], lifelineDescriptor);
  std::vector<std::string> arguments{program.string(), watcherOption, pipeName, startUrl, documentKey};
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  const int failed = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(ends[0]);
  if (failed != 0) {
    ::close(ends[1]);
    return;
  }
  watcher_ = child;
  lifeline_ = ends[1];
}

void MenuWatcher::noteLocked(bool locked) noexcept {
  if (lifeline_ < 0) return;
  const char byte = locked ? locking : unlocked;
  if (::write(lifeline_, &byte, 1) != 1) {
    // The watcher is gone: nothing is there to release the lock after an unclean end.
  }
}

void MenuWatcher::noteDocument(const std::string& documentKey) noexcept {
  if (lifeline_ < 0 || documentKey == documentKey_ || documentKey.find('\n') != std::string::npos) return;
  std::string message = followed + documentKey + '\n';
  std::size_t sent = 0;
  while (sent < message.size()) {
    const ssize_t wrote = ::write(lifeline_, message.data() + sent, message.size() - sent);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;  // the watcher is gone
    sent += static_cast<std::size_t>(wrote);
  }
  documentKey_ = documentKey;
}

MenuWatcher::~MenuWatcher() {
  if (lifeline_ < 0) return;
  const char byte = cleanedUp;
  const bool told = ::write(lifeline_, &byte, 1) == 1;
  ::close(lifeline_);
  if (!told) ::kill(watcher_, SIGTERM);
  ::waitpid(watcher_, nullptr, 0);
}

int runMenuWatcher(const std::string& pipeName, const std::string& startUrl, std::string documentKey) {
  // Ending the launcher's session (a terminal closed, Ctrl-C) must not end the watcher first.
  ::signal(SIGINT, SIG_IGN);
  ::signal(SIGHUP, SIG_IGN);
  bool locked = false;
  bool readingKey = false;
  std::string key;
  for (;;) {
    char byte = 0;
    const ssize_t got = ::read(lifelineDescriptor, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got != 1) break;  // the launcher ended without its word
    if (readingKey) {
      if (byte != '\n') {
        key += byte;
      } else {
        documentKey = key;
        readingKey = false;
      }
      continue;
    }
    if (byte == cleanedUp) return 0;
    if (byte == locking) locked = true;
    if (byte == unlocked) locked = false;
    if (byte == followed) {
      readingKey = true;
      key.clear();
    }
  }
  try {
    const OfficeConnection office = OfficeConnection::connect(pipeName, std::chrono::seconds(5));
    if (locked && !documentKey.empty()) {
      // Told before the lock was taken: released only if it is there.
      const Reference<css::frame::XModel> document = documentOf(office, pipeName, documentKey);
      if (document.is() && document->hasControllersLocked()) document->unlockControllers();
    }
    const Reference<css::container::XIndexAccess> frames(office.desktop()->getFrames(), css::uno::UNO_QUERY_THROW);
    for (sal_Int32 i = 0; i < frames->getCount(); ++i) {
      Reference<css::frame::XFrame> frame;
      frames->getByIndex(i) >>= frame;
      if (frame.is() && !startUrl.empty()) removeStartMenu(frame, startUrl);
    }
  } catch (...) {
    return 1;  // the office is gone too: nothing to clean
  }
  return 0;
}

}  // namespace orlenta::calc::launcher
