// A recording fake of the spreadsheet host for tests: answers the add-in's automation calls
// with configurable values and records the object, member name, kind and arguments of each.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/dispatch.hpp"

namespace orlenta::host::testing {

struct RecordedCall {
  std::string object;  // "Application", "Worksheets", "Sheet", "Range", "Rows", "Columns", "Cell"
  std::string member;  // as the caller spelled it
  CallKind kind;
  std::vector<Variant> args;
};

// What the fake answers; change before or between calls.
struct FakeHostAnswers {
  std::string version = "9.0";
  std::string operatingSystem = "FakeOS 1.0 x86";
  std::int32_t selectionRows = 3;
  std::int32_t selectionColumns = 2;
  std::string selectionAddress = "$A$1:$B$3";
  // Value of the cell at (row, column) as the caller addressed it.
  std::function<Variant(std::int32_t row, std::int32_t column)> cellValue = [](std::int32_t row, std::int32_t column) {
    return Variant(row * 10.0 + column);
  };
  // Member (lower case) that fails with a HostError, if any.
  std::string failingMember;
  // The call (0-based, counted over calls() as recorded) that fails with a HostError, if any.
  std::optional<std::size_t> failingCall;
};

class FakeHost {
 public:
  explicit FakeHost(std::string version = "9.0");

  [[nodiscard]] DispatchPtr application() const { return application_; }
  [[nodiscard]] FakeHostAnswers& answers() { return state_->answers; }
  [[nodiscard]] const std::vector<RecordedCall>& calls() const { return state_->calls; }
  void clearCalls() { state_->calls.clear(); }

  struct State {
    FakeHostAnswers answers;
    std::vector<RecordedCall> calls;
  };

 private:
  std::shared_ptr<State> state_;
  DispatchPtr application_;
};

}  // namespace orlenta::host::testing
