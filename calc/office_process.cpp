#include "calc/office_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <cstdlib>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "calc/uno_text.hpp"
#include "host/dispatch.hpp"

extern char** environ;  // NOLINT(readability-redundant-declaration): as POSIX asks

namespace orlenta::calc {

namespace {

bool waitForExit(pid_t process, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    const pid_t done = ::waitpid(process, &status, WNOHANG);
    if (done == process || done < 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// A child that kills the office's process group once the lifeline's other end closes, which
// it does when this process ends however it ends. Returns the child and the end to hold.
std::pair<pid_t, int> startWatchdog(pid_t officeGroup) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return {-1, -1};
  const pid_t child = ::fork();
  if (child == 0) {
    // Only calls that are safe in the child of a threaded process.
    ::close(ends[1]);
    char byte = 0;
    while (::read(ends[0], &byte, 1) < 0 && errno == EINTR) {
    }
    ::kill(-officeGroup, SIGKILL);
    ::_exit(0);
  }
  ::close(ends[0]);
  if (child < 0) {
    ::close(ends[1]);
    return {-1, -1};
  }
  return {child, ends[1]};
}

void stopWatchdog(pid_t watchdog, int lifeline) {
  if (watchdog > 0) {
    ::kill(watchdog, SIGKILL);
    ::waitpid(watchdog, nullptr, 0);
  }
  if (lifeline >= 0) ::close(lifeline);
}

}  // namespace

std::string PrivateOffice::missingOffice() {
  std::error_code ec;
  if (std::filesystem::exists(officeProgram(), ec)) return {};
  return "LibreOffice is not installed (no " + officeProgram().string() +
         "): bash scripts/install-calc-deps.sh installs it";
}

PrivateOffice::PrivateOffice(std::chrono::seconds timeout, const std::filesystem::path& program) {
  // An office that ends before it listens is started again with a fresh profile: on a fresh
  // machine, several first starts at once can abort one of them ("Unspecified Application Error").
  constexpr int attempts = 3;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (int attempt = 1;; ++attempt) {
    if (start(program, deadline)) return;
    if (attempt == attempts || std::chrono::steady_clock::now() >= deadline) {
      throw host::HostError("Cannot connect to LibreOffice: it ended while starting, " + std::to_string(attempt) +
                            " times");
    }
  }
}

bool PrivateOffice::start(const std::filesystem::path& program, std::chrono::steady_clock::time_point deadline) {
  std::string folder = (std::filesystem::temp_directory_path() / "orlenta-office-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) throw host::HostError("Cannot create a profile folder for LibreOffice");
  profile_ = folder;
  pipeName_ = "orlenta-test-" + std::to_string(::getpid()) + "-" + profile_.filename().string();
  std::vector<std::string> arguments{program.string(),
                                     "--headless",
                                     "--invisible",
                                     "--nologo",
                                     "--norestore",
                                     "--nodefault",
                                     "--nolockcheck",
                                     "-env:UserInstallation=file://" + profile_.string(),
                                     acceptArgument(pipeName_)};
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  ::posix_spawnattr_init(&attributes);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  ::posix_spawnattr_setpgroup(&attributes, 0);
  const int failed = ::posix_spawn(&process_, argv[0], nullptr, &attributes, argv.data(), environ);
  ::posix_spawnattr_destroy(&attributes);
  if (failed != 0) {
    std::error_code ec;
    std::filesystem::remove_all(profile_, ec);
    throw host::HostError("Cannot start " + arguments[0]);
  }
  std::tie(watchdog_, lifeline_) = startWatchdog(process_);
  const auto giveUp = [&] {
    stopWatchdog(watchdog_, lifeline_);
    watchdog_ = lifeline_ = -1;
    ::kill(-process_, SIGKILL);
    waitForExit(process_, std::chrono::seconds(10));
    std::error_code ec;
    std::filesystem::remove_all(profile_, ec);
  };
  // Short connection attempts, so that an office that ended is seen at once.
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    try {
      connection_ = OfficeConnection::connect(
          pipeName_, std::clamp(left, std::chrono::milliseconds(0), std::chrono::milliseconds(500)));
      return true;
    } catch (...) {
      int status = 0;
      const bool ended = ::waitpid(process_, &status, WNOHANG) == process_;
      if (ended || std::chrono::steady_clock::now() >= deadline) {
        giveUp();
        if (ended) return false;
        throw;
      }
    }
  }
}

com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheetDocument> PrivateOffice::newSpreadsheet() const {
  namespace css = com::sun::star;
  const css::uno::Reference<css::frame::XComponentLoader> loader(connection().desktop(), css::uno::UNO_QUERY_THROW);
  const css::beans::PropertyValue hidden = propertyValue("Hidden", css::uno::Any(true));
  return {loader->loadComponentFromURL("private:factory/scalc", "_blank", 0, {&hidden, 1}), css::uno::UNO_QUERY_THROW};
}

PrivateOffice::~PrivateOffice() {
  // Stopped first: it must not kill a later group that reuses the office's number.
  stopWatchdog(watchdog_, lifeline_);
  if (connection_) {
    try {
      connection_->desktop()->terminate();
    } catch (...) {
      // The office ends while answering: the bridge reports the connection gone.
    }
  }
  if (!waitForExit(process_, std::chrono::seconds(30))) {
    ::kill(-process_, SIGKILL);
    waitForExit(process_, std::chrono::seconds(10));
  }
  connection_.reset();
  std::error_code ec;
  std::filesystem::remove_all(profile_, ec);
}

}  // namespace orlenta::calc
