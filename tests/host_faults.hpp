// Host calls failing at every step: a Dispatch wrapper around a host's Application that fails
// the k-th call made through it or any object it hands out, and a driver that runs a table of
// add-in commands with k = 1, 2, ... up to the command's last host call. For every k the command
// must fail cleanly (a message naming the failed member, screen updating back on, the data
// sheet unchanged) and then succeed when run again without the fault.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/dispatch.hpp"
#include "host/loader/addin.hpp"
#include "toolkit/ui/message_service.hpp"

namespace orlenta::test_support {

// Which call fails (0: none) and how many were made.
struct FaultPlan {
  std::int64_t failAt = 0;
  std::int64_t calls = 0;
  std::string failedMember;
};

inline constexpr const char* injectedFaultText = "Injected host fault: ";

class FaultInjectingDispatch final : public host::Dispatch {
 public:
  FaultInjectingDispatch(host::DispatchPtr inner, std::shared_ptr<FaultPlan> plan)
      : inner_(std::move(inner)), plan_(std::move(plan)) {}

  host::Variant invoke(std::string_view member, host::CallKind kind, std::span<const host::Variant> args) override {
    if (++plan_->calls == plan_->failAt) {
      plan_->failedMember = std::string(member);
      throw host::HostError(std::string(injectedFaultText) + std::string(member) + " failed");
    }
    // Objects given back to the host are its own, unwrapped.
    std::vector<host::Variant> own(args.begin(), args.end());
    for (host::Variant& a : own) {
      if (a.type() != host::Variant::Type::object) continue;
      if (const auto* wrapper = dynamic_cast<const FaultInjectingDispatch*>(a.asObject().get())) a = wrapper->inner_;
    }
    host::Variant result = inner_->invoke(member, kind, own);
    if (result.type() == host::Variant::Type::object) {
      return host::DispatchPtr(std::make_shared<FaultInjectingDispatch>(result.asObject(), plan_));
    }
    return result;
  }

 private:
  host::DispatchPtr inner_;
  std::shared_ptr<FaultPlan> plan_;
};

// Once a modal window is up, hands it to act; nothing when none comes up.
inline void whenModal(std::function<void(QWidget&)> act) {
  QTimer::singleShot(0, [act = std::move(act)] {
    if (QWidget* modal = QApplication::activeModalWidget()) act(*modal);
  });
}

template <class Widget>
Widget* child(QWidget& parent, const char* name) {
  return parent.findChild<Widget*>(name);
}

// The Box-Jenkins window: the panel chosen, Calculate, then "Results to Excel".
inline bool boxJenkinsResults(sheet::desktop::Addin& addin, const char* panel, const char* forecastFactors) {
  whenModal([=](QWidget& d) {
    if (auto* a = child<QAction>(d, panel)) a->trigger();
    if (forecastFactors != nullptr) {
      if (auto* e = child<QLineEdit>(d, "Edit9")) e->setText(forecastFactors);
    }
    if (auto* b = child<QAbstractButton>(d, "Button2")) b->click();
    if (auto* a = child<QAction>(d, "ResultstoExcel1")) a->trigger();
    d.close();
  });
  return addin.runMenu("Indicators/ARIMA");
}

// One add-in command: `prepare` brings the add-in to where the command starts (run without
// faults), `command` runs it and says whether it succeeded.
struct FaultCase {
  std::string name;
  std::function<void()> prepare;
  std::function<bool()> command;
  // The command's own message for a failing call where it has one (Start's reading of the rows
  // says "Pease Select 1 or 2 Columns..." for any failure there); otherwise the failure's text.
  std::string ownMessage = {};
  // The command's first calls that only look something up and have a fallback (the forecast's
  // date format, read from the selection's first cell): their failure is no failure.
  std::int64_t bestEffortCalls = 0;
};

// The host's side: back to the data sheet alone with the series selected, whether screen
// updating (and any lock of the view) is released, and the data sheet's cells as text.
struct FaultHost {
  std::function<void()> reset;
  std::function<bool()> released;
  std::function<std::string()> dataSheet;
};

// Which host calls fail: every one, or (where each call is a round trip to another process and
// every one would take minutes) the first `dense` calls, every `stride`-th after them, and the
// last `tail` calls of the command.
struct FaultSteps {
  std::int64_t stride = 1;
  std::int64_t dense = 0;
  std::int64_t tail = 0;
};

// Runs every case for k = 1.. until the command ends before its k-th host call; returns the
// number of injected faults. The host is reset to the data sheet alone before every run.
inline int runFaultTable(const std::vector<FaultCase>& cases, FaultPlan& plan, const FaultHost& host,
                         ui::RecordingMessageService& messages, FaultSteps steps = {}) {
  int injected = 0;
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    host.reset();
    plan.failAt = 0;
    c.prepare();
    const std::string data = host.dataSheet();
    // One run with the k-th call failing; false once the command ended before its k-th call.
    const auto failAt = [&](std::int64_t k) {
      SCOPED_TRACE("host call " + std::to_string(k));
      // The add-in is where the command starts: prepared once, and every run below ends with
      // the command done without a fault.
      host.reset();
      messages.clear();
      plan.calls = 0;
      plan.failAt = k;
      const bool done = c.command();
      const bool hit = plan.calls >= k;
      plan.failAt = 0;
      if (!hit) {
        EXPECT_TRUE(done) << "the command without a fault failed";
        EXPECT_GT(k, 1) << "the command makes no host call";
        return false;
      }
      ++injected;
      if (k <= c.bestEffortCalls) {
        EXPECT_TRUE(done) << "a failed lookup of " << plan.failedMember << " with a fallback ended the command";
        EXPECT_TRUE(host.released());
        return true;
      }
      EXPECT_FALSE(done) << "failed " << plan.failedMember << " was reported as success";
      bool named = false;
      for (const std::string& text : messages.texts()) {
        named = named || text.find(injectedFaultText) != std::string::npos ||
                (!c.ownMessage.empty() && text.find(c.ownMessage) != std::string::npos);
      }
      EXPECT_TRUE(named) << "no message names the failed " << plan.failedMember << ": "
                         << (messages.texts().empty() ? std::string("none") : messages.texts().back());
      EXPECT_TRUE(host.released()) << "after " << plan.failedMember;
      EXPECT_EQ(host.dataSheet(), data) << "after " << plan.failedMember;
      // Usable at once: the same command succeeds without the fault.
      messages.clear();
      EXPECT_TRUE(c.command()) << "after " << plan.failedMember << ": "
                               << (messages.texts().empty() ? std::string() : messages.texts().back());
      EXPECT_TRUE(host.released());
      return true;
    };
    std::int64_t last = 0;
    for (std::int64_t k = 1;; k += k < steps.dense ? 1 : steps.stride) {
      if (!failAt(k)) break;
      last = k;
      if (::testing::Test::HasFailure()) return injected;  // one broken step says enough
    }
    // The calls a stride stepped over at the end (turning screen updating back on among them).
    if (steps.stride > 1) {
      plan.calls = 0;
      host.reset();
      EXPECT_TRUE(c.command());
      const std::int64_t total = plan.calls;
      for (std::int64_t k = std::max(last + 1, total - steps.tail + 1); k <= total; ++k) {
        if (!failAt(k) || ::testing::Test::HasFailure()) return injected;
      }
    }
  }
  return injected;
}

}  // namespace orlenta::test_support
