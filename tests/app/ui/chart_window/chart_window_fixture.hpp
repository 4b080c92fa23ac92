// The chart window's in-process tests: a session of the add-in over the recording fake host,
// messages captured, the locale and the machine's memory pinned.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/addin_session.hpp"
#include "app/ui/chart_window/panneau.hpp"
#include "host/testing/fake_host.hpp"
#include "toolkit/ui/message_service.hpp"

namespace orlenta::app::ui::test {

class ChartWindowTest : public ::testing::Test {
 protected:
  explicit ChartWindowTest(std::string version = "9.0") : fake(std::move(version)) {}

  void SetUp() override { makeSession(); }
  void TearDown() override { session.reset(); }

  void makeSession() {
    SessionOptions options;
    options.unattended = true;
    options.totalMemory = [] { return std::uint64_t{65536} * 1024; };
    options.locale = text::LocaleSettings{};
    const bool excel8 = host::HostApplication::selectsGetForms(fake.answers().version);
    session = std::make_unique<AddinSession>(host::HostApplication(fake.application(), excel8), std::move(options));
  }

  // The selection: rows x columns, cell (row, column) answering value(row, column).
  void select(std::int32_t rows, std::int32_t columns, std::function<host::Variant(std::int32_t, std::int32_t)> value,
              std::string address = "$A$1:$B$9") {
    fake.answers().selectionRows = rows;
    fake.answers().selectionColumns = columns;
    fake.answers().selectionAddress = std::move(address);
    fake.answers().cellValue = std::move(value);
  }
  // One column of numbers.
  void selectColumn(const std::vector<double>& numbers) {
    select(static_cast<std::int32_t>(numbers.size()), 1, [numbers](std::int32_t row, std::int32_t) {
      return host::Variant(numbers.at(static_cast<std::size_t>(row - 1)));
    });
  }

  [[nodiscard]] TPanneau& window() const { return *session->chartWindow(); }
  [[nodiscard]] const chart::Series& obsy() const { return window().slotSeries(Slot::OBSY); }
  [[nodiscard]] std::vector<std::string> texts() const { return messages->texts(); }

  host::testing::FakeHost fake;
  std::shared_ptr<orlenta::ui::RecordingMessageService> messages =
      std::make_shared<orlenta::ui::RecordingMessageService>();
  orlenta::ui::ScopedMessageService scope{messages};
  std::unique_ptr<AddinSession> session;
};

// "Object.Member kind" of each recorded call, from the first.
inline std::vector<std::string> callNames(const std::vector<host::testing::RecordedCall>& calls) {
  std::vector<std::string> out;
  for (const auto& c : calls) out.push_back(c.object + "." + c.member + " " + std::string(host::callKindName(c.kind)));
  return out;
}

}  // namespace orlenta::app::ui::test
