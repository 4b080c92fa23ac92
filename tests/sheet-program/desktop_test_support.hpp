// Helpers of the host program's tests: the stub add-in's controls, a captured message service,
// a temporary folder.
#pragma once

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/loader/addin.hpp"
#include "tests/temp_dir.hpp"
#include "toolkit/ui/message_service.hpp"

namespace orlenta::sheet::desktop::test {

// The stub add-in (liborlenta.so beside the test program) and its test controls.
class Stub {
 public:
  static Stub& get() {
    static Stub stub;
    return stub;
  }
  [[nodiscard]] std::vector<std::string> calls() const {
    std::vector<std::string> out;
    std::istringstream lines(calls_());
    for (std::string line; std::getline(lines, line);) out.push_back(line);
    return out;
  }
  void reset() const { reset_(); }
  void setBusy(bool busy) const { setBusy_(busy ? 1 : 0); }

 private:
  Stub() {
    void* handle = ::dlopen(addinBesideProgram().c_str(), RTLD_NOW | RTLD_NODELETE);
    if (handle == nullptr) throw std::runtime_error(::dlerror());
    calls_ = reinterpret_cast<const char* (*)()>(::dlsym(handle, "stub_calls"));
    reset_ = reinterpret_cast<void (*)()>(::dlsym(handle, "stub_reset"));
    setBusy_ = reinterpret_cast<void (*)(int)>(::dlsym(handle, "stub_set_busy"));
  }
  const char* (*calls_)() = nullptr;
  void (*reset_)() = nullptr;
  void (*setBusy_)(int) = nullptr;
};

// Runs the event loop until the condition holds or five seconds pass.
inline bool waitFor(const std::function<bool()>& condition) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > 5000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

using test_support::TempDir;

// Captures every message box for the test's lifetime.
class CapturedMessages {
 public:
  CapturedMessages() : service_(std::make_shared<ui::RecordingMessageService>()), scope_(service_) {}
  ui::RecordingMessageService& operator*() const { return *service_; }
  ui::RecordingMessageService* operator->() const { return service_.get(); }

 private:
  std::shared_ptr<ui::RecordingMessageService> service_;
  ui::ScopedMessageService scope_;
};

inline std::string samples(const std::string& name) { return std::string(ORLENTA_SAMPLES) + "/" + name; }

}  // namespace orlenta::sheet::desktop::test
