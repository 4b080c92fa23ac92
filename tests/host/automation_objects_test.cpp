// The automation objects' contract over a backend of no host: which member a call reaches, the
// argument rules and texts, ranges that refuse their cells, and the `Value` read rule.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/automation/application_object.hpp"
#include "host/automation/cell_object.hpp"
#include "host/automation/range_object.hpp"

namespace orlenta::host::automation {
namespace {

// A sheet of 100 rows and 4 columns, narrower than A1 letters reach (as a Calc sheet is).
constexpr SheetSize narrow{100, 4};

struct Log {
  std::vector<std::string> calls;
  std::vector<Variant> written;
};

class MemoryCell final : public CellBackend {
 public:
  MemoryCell(std::shared_ptr<Log> log, CellContent content) : log_(std::move(log)), content_(content) {}
  Variant call(CellMember member, CallKind kind, MemberBody body) override {
    log_->calls.push_back("cell " + std::to_string(static_cast<int>(member)) + " " + std::string(callKindName(kind)));
    return guarded(body);
  }
  CellContent read() override { return content_; }
  void write(const Variant& value) override { log_->written.push_back(value); }
  std::string address() const override { return "$B$7"; }
  std::string numberFormat() override { return "General"; }
  void setNumberFormat(const std::string&) override {}

 private:
  std::shared_ptr<Log> log_;
  CellContent content_;
};

class MemoryRange final : public RangeBackend {
 public:
  MemoryRange(std::shared_ptr<Log> log, RangeArea area) : log_(std::move(log)), area_(area) {}
  Variant call(RangeMember member, std::span<const Variant> args, MemberBody body) override {
    log_->calls.push_back("range " + std::to_string(static_cast<int>(member)) + " " + std::to_string(args.size()));
    return guarded(body);
  }
  RangeArea area() const override { return area_; }
  SheetSize sheetSize() const override { return narrow; }
  std::string address() const override { return "$A$99:$B$100"; }
  const std::string* refusal() const override { return refusal_ ? &*refusal_ : nullptr; }
  bool onActiveSheet() const override { return active; }
  void select() override { log_->calls.emplace_back("selected"); }
  void setNumberFormat(const std::string& code) override { log_->calls.push_back("format " + code); }
  DispatchPtr cell(std::int32_t row, std::int32_t column) override {
    log_->calls.push_back("cell at " + std::to_string(row) + "," + std::to_string(column));
    return std::make_shared<HostedCell<MemoryCell>>(log_, CellContent{CellContent::Kind::number, 1.5, {}});
  }

  bool active = true;
  std::optional<std::string> refusal_;

 private:
  std::shared_ptr<Log> log_;
  RangeArea area_;
};

class MemoryApplication final : public ApplicationBackend {
 public:
  explicit MemoryApplication(std::shared_ptr<Log> log) : log_(std::move(log)) {}
  SheetSize sheetSize() override { return narrow; }
  DispatchPtr selection() override { return range({99, 1, 100, 2}); }
  DispatchPtr worksheets() override { throw std::runtime_error("no sheets here"); }
  bool screenUpdating() override { return true; }
  void setScreenUpdating(bool) override { throw std::bad_alloc(); }
  DispatchPtr columns(std::int32_t first, std::int32_t last) override {
    log_->calls.push_back("columns " + std::to_string(first) + ":" + std::to_string(last));
    return range({1, first, narrow.rows, last});
  }
  DispatchPtr cell(std::int32_t row, std::int32_t column) override {
    log_->calls.push_back("cell at " + std::to_string(row) + "," + std::to_string(column));
    return {};
  }

 private:
  DispatchPtr range(RangeArea area) const {
    return std::make_shared<RangeObject>(std::make_shared<MemoryRange>(log_, area));
  }
  std::shared_ptr<Log> log_;
};

std::string failure(Dispatch& object, std::string_view member, CallKind kind, std::vector<Variant> args = {}) {
  try {
    (void)object.invoke(member, kind, args);
  } catch (const HostError& e) {
    return e.what();
  }
  return "no failure";
}

TEST(AutomationObjects, ApplicationArgumentRulesAndTexts) {
  const auto log = std::make_shared<Log>();
  ApplicationObject application(std::make_shared<MemoryApplication>(log), "Memory 1");
  EXPECT_EQ(application.invoke("VERSION", CallKind::propertyGet, {}), Variant("9.0 Memory 1"));
  const std::array<Variant, 1> span{Variant("$d:b")};
  (void)application.invoke("Columns", CallKind::method, span);
  const std::array<Variant, 2> corner{Variant(std::int32_t{100}), Variant(4.0)};
  (void)application.invoke("cells", CallKind::propertyGet, corner);
  EXPECT_EQ(log->calls, (std::vector<std::string>{"columns 2:4", "cell at 100,4"}));

  const struct {
    const char* member;
    CallKind kind;
    std::vector<Variant> args;
    const char* text;
  } cases[] = {
      {"columns", CallKind::method, {"B:E"}, "columns: the sheet has no such column"},
      {"columns", CallKind::method, {std::int32_t{5}}, "columns: no column 5"},
      {"columns", CallKind::method, {0.0}, "columns: no column 0"},
      {"columns", CallKind::method, {"A1"}, "columns: \"A1\" is not a column reference such as \"B:F\""},
      {"columns", CallKind::method, {true}, "Type mismatch: columns expects a whole number, not true"},
      {"Cells", CallKind::method, {std::int32_t{101}, std::int32_t{1}}, "Cells(101, 1) lies outside the sheet"},
      {"Cells", CallKind::method, {std::int32_t{1}}, "Cells takes 2 argument(s), not 1"},
      {"Version", CallKind::propertyPut, {"10"}, "Version cannot be set"},
      {"Quit", CallKind::method, {}, "Object Application has no member named \"Quit\""},
      {"run", CallKind::method, {"Start"}, "Cannot run the macro \"Start\": no add-in has provided it"},
      {"Worksheets", CallKind::method, {}, "no sheets here"},  // a backend's failure becomes a host error
      {"ScreenUpdating", CallKind::propertyPut, {false}, "Not enough memory"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure(application, c.member, c.kind, c.args), c.text) << c.member;
  }
}

TEST(AutomationObjects, RangeCountsCellsAndCallHook) {
  const auto log = std::make_shared<Log>();
  auto backend = std::make_shared<MemoryRange>(log, RangeArea{99, 1, 100, 2});
  RangeObject range(backend);
  const auto rows = range.invoke("Rows", CallKind::method, {}).asObject();
  EXPECT_EQ(rows->invoke("Count", CallKind::method, {}), Variant(std::int32_t{2}));
  EXPECT_EQ(range.invoke("count", CallKind::propertyGet, {}), Variant(std::int32_t{4}));
  const std::array<Variant, 2> second{Variant(std::int32_t{2}), Variant(std::int32_t{2})};
  (void)range.invoke("Cells", CallKind::propertyGet, second);
  EXPECT_EQ(log->calls,
            (std::vector<std::string>{"range 0 0", "range 2 0", "range 2 0", "range 3 2", "cell at 100,2"}));

  const std::array<Variant, 2> below{Variant(std::int32_t{3}), Variant(std::int32_t{1})};
  EXPECT_EQ(failure(range, "Cells", CallKind::method, {below.begin(), below.end()}),
            "Cells(3, 1) of $A$99:$B$100 lies outside the sheet");
  EXPECT_EQ(failure(range, "NumberFormat", CallKind::method, {}), "NumberFormat can only be set");
  backend->active = false;
  EXPECT_EQ(failure(range, "Select", CallKind::method),
            "Select failed: the range $A$99:$B$100 is not on the active sheet");
  backend->active = true;
  EXPECT_EQ(range.invoke("select", CallKind::method, {}), Variant(true));
}

// A range that refuses its cells still counts and answers its address; its cells, Select and
// NumberFormat fail with the reason, and nothing reaches the backend's sheet.
TEST(AutomationObjects, RefusedRangeFailsWithItsReason) {
  const auto log = std::make_shared<Log>();
  auto backend = std::make_shared<MemoryRange>(log, RangeArea{1, 1, 3, 2});
  backend->refusal_ = "two areas";
  RangeObject range(backend);
  EXPECT_EQ(range.invoke("Count", CallKind::method, {}), Variant(std::int32_t{6}));
  EXPECT_EQ(range.invoke("Address", CallKind::method, {}), Variant("$A$99:$B$100"));
  const std::array<Variant, 2> first{Variant(std::int32_t{1}), Variant(std::int32_t{1})};
  const auto cell = range.invoke("Cells", CallKind::method, first).asObject();
  EXPECT_EQ(failure(*cell, "Value", CallKind::method), "two areas");
  EXPECT_EQ(failure(range, "Select", CallKind::method), "two areas");
  EXPECT_EQ(failure(range, "NumberFormat", CallKind::propertyPut, {"0.00"}), "two areas");
  for (const std::string& call : log->calls) EXPECT_EQ(call.rfind("range ", 0), 0u) << call;
}

TEST(AutomationObjects, ValueReadRuleAndWrites) {
  using Kind = CellContent::Kind;
  const struct {
    CellContent content;
    std::optional<double> value;
    const char* text;
  } cases[] = {
      {{Kind::number, 36526.5, {}}, 36526.5, ""},
      {{Kind::empty, 0.0, {}}, 0.0, ""},
      {{Kind::text, 0.0, " -2e3 "}, -2000.0, ""},
      {{Kind::text, 0.0, "abc"},
       std::nullopt,
       "Type mismatch: cell $B$7 holds the text \"abc\", which is not a number"},
      {{Kind::boolean, 1.0, {}},
       std::nullopt,
       "Type mismatch: cell $B$7 holds the boolean TRUE, which is not a number"},
      {{Kind::error, 0.0, "#N/A"}, std::nullopt, "Type mismatch: cell $B$7 holds the error value #N/A"},
      {{Kind::error, 0.0, {}}, std::nullopt, "Type mismatch: cell $B$7 holds an error value"},
  };
  for (const auto& c : cases) {
    HostedCell<MemoryCell> cell(std::make_shared<Log>(), c.content);
    if (c.value) {
      EXPECT_EQ(cell.invoke("Value", CallKind::method, {}), Variant(*c.value)) << std::string(c.content.text);
    } else {
      EXPECT_EQ(failure(cell, "value", CallKind::propertyGet), c.text);
    }
  }

  const auto log = std::make_shared<Log>();
  HostedCell<MemoryCell> cell(log, CellContent{});
  const std::array<Variant, 1> number{Variant(2.5)};
  (void)cell.invoke("VALUE", CallKind::propertyPut, number);
  const std::array<Variant, 1> object{
      Variant(DispatchPtr(std::make_shared<HostedCell<MemoryCell>>(log, CellContent{})))};
  EXPECT_EQ(failure(cell, "Value", CallKind::propertyPut, {object.begin(), object.end()}),
            "Type mismatch: a cell cannot hold an object");
  EXPECT_EQ(failure(cell, "Value", CallKind::method, {number.begin(), number.end()}),
            "Value takes 0 argument(s), not 1");
  EXPECT_EQ(log->written, std::vector<Variant>{Variant(2.5)});
  EXPECT_EQ(log->calls, (std::vector<std::string>{"cell 0 property put", "cell 0 property put", "cell 0 method"}));
}

}  // namespace
}  // namespace orlenta::host::automation
