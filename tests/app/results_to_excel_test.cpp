#include "app/results_to_excel.hpp"

#include <gtest/gtest.h>

#include "host/testing/fake_host.hpp"

namespace orlenta::app {
namespace {

using host::CallKind;
using host::Variant;
using host::testing::FakeHost;

TEST(ResultsToExcel, NewSheetThenFormatBeforeValueForEachCell) {
  FakeHost fake;
  const std::vector<arima::CellWrite> cells{
      {1, 1, std::string("TITLE"), ""},
      {17, 1, std::int32_t{1}, "####"},
      {17, 2, -0.25, "0.000"},
  };
  sendCellWrites({fake.application(), false}, cells);
  std::vector<std::string> trace;
  for (const auto& c : fake.calls()) {
    std::string entry = c.object;
    entry += '.';
    entry += c.member;
    if (c.member == "Cells") {
      entry += '(';
      entry += host::describe(c.args[0]);
      entry += ',';
      entry += host::describe(c.args[1]);
      entry += ')';
    }
    if (c.kind == CallKind::propertyPut) {
      entry += '=';
      entry += host::describe(c.args.back());
    }
    trace.push_back(entry);
  }
  const std::vector<std::string> expected{
      "Application.Worksheets",      "Worksheets.Add",       "Application.ScreenUpdating=false",
      "Application.Cells(1,1)",      "Cell.Value=\"TITLE\"", "Application.Cells(17,1)",
      "Cell.NumberFormat=\"####\"",  "Cell.Value=1",         "Application.Cells(17,2)",
      "Cell.NumberFormat=\"0.000\"", "Cell.Value=-0.25",     "Application.ScreenUpdating=true"};
  EXPECT_EQ(trace, expected);
}

}  // namespace
}  // namespace orlenta::app
