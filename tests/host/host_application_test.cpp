#include "host/host_application.hpp"

#include <gtest/gtest.h>

#include "host/rot.hpp"
#include "host/testing/fake_host.hpp"

namespace orlenta::host {
namespace {

using testing::FakeHost;
using testing::RecordedCall;

struct Expected {
  std::string object;
  std::string member;
  CallKind kind;
  std::vector<Variant> args;
};

void expectCalls(const std::vector<RecordedCall>& calls, const std::vector<Expected>& expected) {
  ASSERT_EQ(calls.size(), expected.size());
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE("call " + std::to_string(i) + ": " + calls[i].object + "." + calls[i].member);
    EXPECT_EQ(calls[i].object, expected[i].object);
    EXPECT_EQ(calls[i].member, expected[i].member);
    EXPECT_EQ(calls[i].kind, expected[i].kind);
    EXPECT_EQ(calls[i].args, expected[i].args);
  }
}

// Each version text attaches through the running-object table and selects its call forms.
class HostApplicationForms : public ::testing::TestWithParam<const char*> {};

TEST_P(HostApplicationForms, EveryOperationUsesItsNameKindAndArguments) {
  FakeHost fake(GetParam());
  const rot::Registration registration("Excel.Application", fake.application());
  const HostApplication host = HostApplication::attach();
  const bool excel8 = std::string(GetParam()).front() == '8';
  EXPECT_EQ(host.excel8Calls(), excel8);
  const CallKind getOrMethod = excel8 ? CallKind::propertyGet : CallKind::method;
  fake.clearCalls();

  EXPECT_EQ(host.version(), GetParam());
  EXPECT_EQ(host.operatingSystem(), "FakeOS 1.0 x86");
  const HostRange selection = host.selection();
  EXPECT_EQ(selection.rowCount(), 3);
  EXPECT_EQ(selection.columnCount(), 2);
  EXPECT_EQ(selection.cells(2, 1).value(), 21.0);
  EXPECT_EQ(selection.address(), "$A$1:$B$3");
  host.run("Start");
  host.addWorksheet();
  host.setScreenUpdating(false);
  host.columns("A:A").select();
  host.selection().setNumberFormat("mm/dd/yy");
  host.cells(3, 1).setValue("Date");
  host.cells(4, 1).setValue(std::int32_t{7});
  host.cells(4, 2).setValue(2.5);
  host.cells(4, 2).setNumberFormat("0.000");

  expectCalls(fake.calls(), {
                                {"Application", "Version", CallKind::method, {}},
                                {"Application", "OperatingSystem", CallKind::method, {}},
                                {"Application", "Selection", CallKind::method, {}},
                                {"Range", "Rows", CallKind::method, {}},
                                {"Rows", "Count", CallKind::method, {}},
                                {"Range", "Columns", CallKind::method, {}},
                                {"Columns", "Count", CallKind::method, {}},
                                {"Range", "Cells", getOrMethod, {std::int32_t{2}, std::int32_t{1}}},
                                {"Cell", "Value", CallKind::method, {}},
                                {"Range", "Address", CallKind::method, {}},
                                {"Application", "run", CallKind::method, {"Start"}},
                                {"Application", "Worksheets", CallKind::method, {}},
                                {"Worksheets", "Add", CallKind::method, {}},
                                {"Application", "ScreenUpdating", CallKind::propertyPut, {false}},
                                {"Application", "columns", getOrMethod, {"A:A"}},
                                {"Range", "Select", CallKind::method, {}},
                                {"Application", "Selection", CallKind::method, {}},
                                {"Range", "NumberFormat", CallKind::propertyPut, {"mm/dd/yy"}},
                                {"Application", "Cells", CallKind::propertyGet, {std::int32_t{3}, std::int32_t{1}}},
                                {"Cell", "Value", CallKind::propertyPut, {"Date"}},
                                {"Application", "Cells", CallKind::propertyGet, {std::int32_t{4}, std::int32_t{1}}},
                                {"Cell", "Value", CallKind::propertyPut, {std::int32_t{7}}},
                                {"Application", "Cells", CallKind::propertyGet, {std::int32_t{4}, std::int32_t{2}}},
                                {"Cell", "Value", CallKind::propertyPut, {2.5}},
                                {"Application", "Cells", CallKind::propertyGet, {std::int32_t{4}, std::int32_t{2}}},
                                {"Cell", "NumberFormat", CallKind::propertyPut, {"0.000"}},
                            });
}

INSTANTIATE_TEST_SUITE_P(Versions, HostApplicationForms, ::testing::Values("8.0", "9.0"));

TEST(HostApplication, OnlyALeadingEightSelectsTheGetForms) {
  EXPECT_TRUE(HostApplication::selectsGetForms("8.0"));
  EXPECT_TRUE(HostApplication::selectsGetForms("8"));
  EXPECT_FALSE(HostApplication::selectsGetForms("9.0 Orlenta Sheet 0.1"));
  EXPECT_FALSE(HostApplication::selectsGetForms("7.0"));
  EXPECT_FALSE(HostApplication::selectsGetForms("16.0"));
  EXPECT_FALSE(HostApplication::selectsGetForms(""));
}

TEST(HostApplication, AttachFailsClearlyWhenNothingIsRegistered) {
  try {
    (void)HostApplication::attach("Nothing.Registered");
    FAIL() << "attach succeeded";
  } catch (const HostError& e) {
    EXPECT_STREQ(e.what(), "No running application is registered as \"Nothing.Registered\"");
  }
}

TEST(HostCell, ValueReadRules) {
  FakeHost fake;
  const HostApplication host(fake.application(), false);
  struct Case {
    Variant hostValue;
    std::optional<double> expected;  // nullopt: the read fails
  };
  const std::vector<Case> cases = {
      {Variant(2.5), 2.5},
      {Variant(std::int32_t{-4}), -4.0},
      {Variant(), 0.0},
      {Variant(" 12.5e1 "), 125.0},
      {Variant("-3"), -3.0},
      {Variant("abc"), std::nullopt},
      {Variant("nan"), std::nullopt},
      {Variant(true), std::nullopt},
      {Variant(fake.application()), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(describe(c.hostValue));
    fake.answers().cellValue = [&](std::int32_t, std::int32_t) { return c.hostValue; };
    if (c.expected) {
      EXPECT_EQ(host.cells(1, 1).value(), *c.expected);
    } else {
      EXPECT_THROW((void)host.cells(1, 1).value(), HostError);
    }
  }
}

TEST(HostApplication, HostFailuresCarryTheHostText) {
  FakeHost fake;
  fake.answers().failingMember = "address";
  const HostApplication host(fake.application(), false);
  try {
    (void)host.selection().address();
    FAIL() << "no error";
  } catch (const HostError& e) {
    EXPECT_STREQ(e.what(), "Fake failure of Address");
  }
}

}  // namespace
}  // namespace orlenta::host
