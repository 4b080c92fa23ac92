// One private headless office for the whole test run, and a fresh Calc document per test with
// the bridge's Application over it. Without an office every test skips with the reason.
#pragma once

#include <gtest/gtest.h>

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "calc/calc_application.hpp"
#include "calc/office_process.hpp"
#include "host/host_application.hpp"

namespace orlenta::calc::testing {

namespace css = com::sun::star;
using css::uno::Reference;

// The office of this run; null when none could be started (skipReason() says why).
PrivateOffice* office();
const std::string& skipReason();

// A test on the office of this run with a folder of its own under the office's profile, named
// after the test.
class OfficeFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;

  PrivateOffice* office_ = nullptr;
  std::filesystem::path folder_;
};

class CalcTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Cell contents, a row per inner vector: doubles, or texts written as typed ("abc", "=1/0").
  struct Value {
    Value(double n) : number(n), isText(false) {}    // NOLINT(google-explicit-constructor)
    Value(const char* t) : text(t), isText(true) {}  // NOLINT(google-explicit-constructor)
    double number = 0.0;
    std::string text;
    bool isText = false;
  };
  void fill(const std::string& topLeft, const std::vector<std::vector<Value>>& rows);
  // Selects a range of the active sheet ("A1:B50"), or several ("A1:A5,C1:C5").
  void select(const std::string& ranges);

  [[nodiscard]] Reference<css::sheet::XSpreadsheet> activeSheet() const;
  [[nodiscard]] Reference<css::frame::XModel> model() const;
  [[nodiscard]] Reference<css::sheet::XSpreadsheet> sheetNamed(const std::string& name) const;
  [[nodiscard]] double number(const Reference<css::sheet::XSpreadsheet>& sheet, const std::string& cell) const;
  [[nodiscard]] std::string text(const Reference<css::sheet::XSpreadsheet>& sheet, const std::string& cell) const;
  [[nodiscard]] bool empty(const Reference<css::sheet::XSpreadsheet>& sheet, const std::string& cell) const;
  // The format code of a cell's number format.
  [[nodiscard]] std::string formatCode(const Reference<css::sheet::XSpreadsheet>& sheet, const std::string& cell) const;
  // Saves the document under the test's folder; filter "calc8" (ODS) or "Calc MS Excel 2007 XML".
  [[nodiscard]] std::string saveAs(const std::string& fileName, const std::string& filter) const;

  Reference<css::sheet::XSpreadsheetDocument> document_;
  std::shared_ptr<CalcApplication> application_;
  std::unique_ptr<host::HostApplication> host_;
};

}  // namespace orlenta::calc::testing
