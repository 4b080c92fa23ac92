// The recording fake host's objects.
#include "host/testing/fake_host.hpp"

#include <string>
#include <utility>

namespace orlenta::host::testing {

namespace {

enum class Role { application, worksheets, sheet, range, rows, columns, cell };

const char* roleName(Role role) {
  switch (role) {
    case Role::application:
      return "Application";
    case Role::worksheets:
      return "Worksheets";
    case Role::sheet:
      return "Sheet";
    case Role::range:
      return "Range";
    case Role::rows:
      return "Rows";
    case Role::columns:
      return "Columns";
    case Role::cell:
      return "Cell";
  }
  return "?";
}

class FakeObject : public Dispatch, public std::enable_shared_from_this<FakeObject> {
 public:
  FakeObject(std::shared_ptr<FakeHost::State> state, Role role, std::int32_t row = 0, std::int32_t column = 0)
      : state_(std::move(state)), role_(role), row_(row), column_(column) {}

  Variant invoke(std::string_view member, CallKind kind, std::span<const Variant> args) override {
    state_->calls.push_back({roleName(role_), std::string(member), kind, {args.begin(), args.end()}});
    const auto& a = state_->answers;
    if (!a.failingMember.empty() && isMember(member, a.failingMember)) {
      throw HostError("Fake failure of " + std::string(member));
    }
    if (a.failingCall && state_->calls.size() == *a.failingCall + 1) {
      throw HostError("Fake failure of call " + std::to_string(*a.failingCall) + ", " + std::string(member));
    }
    switch (role_) {
      case Role::application:
        if (isMember(member, "version")) return a.version;
        if (isMember(member, "operatingsystem")) return a.operatingSystem;
        if (isMember(member, "selection")) return make(Role::range);
        if (isMember(member, "run")) return {};
        if (isMember(member, "worksheets")) return make(Role::worksheets);
        if (isMember(member, "screenupdating")) return {};
        if (isMember(member, "columns")) return make(Role::range);
        if (isMember(member, "cells")) return cell(args);
        break;
      case Role::worksheets:
        if (isMember(member, "add")) return make(Role::sheet);
        break;
      case Role::range:
        if (isMember(member, "rows")) return make(Role::rows);
        if (isMember(member, "columns")) return make(Role::columns);
        if (isMember(member, "cells")) return cell(args);
        if (isMember(member, "address")) return a.selectionAddress;
        if (isMember(member, "select") || isMember(member, "numberformat")) return {};
        break;
      case Role::rows:
      case Role::columns:
        if (isMember(member, "count")) return role_ == Role::rows ? a.selectionRows : a.selectionColumns;
        break;
      case Role::cell:
        if (isMember(member, "value")) return kind == CallKind::propertyPut ? Variant() : a.cellValue(row_, column_);
        if (isMember(member, "numberformat")) return {};
        break;
      case Role::sheet:
        break;
    }
    throw HostError("Unknown name: " + std::string(member));
  }

 private:
  [[nodiscard]] Variant make(Role role) const { return DispatchPtr(std::make_shared<FakeObject>(state_, role)); }
  [[nodiscard]] Variant cell(std::span<const Variant> args) const {
    if (args.size() != 2) throw HostError("Cells needs a row and a column");
    return DispatchPtr(std::make_shared<FakeObject>(state_, Role::cell, args[0].asInt32(), args[1].asInt32()));
  }

  std::shared_ptr<FakeHost::State> state_;
  Role role_;
  std::int32_t row_;
  std::int32_t column_;
};

}  // namespace

FakeHost::FakeHost(std::string version)
    : state_(std::make_shared<State>()), application_(std::make_shared<FakeObject>(state_, Role::application)) {
  state_->answers.version = std::move(version);
}

}  // namespace orlenta::host::testing
