// The add-in's handle on the spreadsheet host: exactly the automation operations the add-in
// makes, each by member name and call kind, with ranges and cells as small wrapper types.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/dispatch.hpp"

namespace orlenta::host {

class HostCell {
 public:
  explicit HostCell(DispatchPtr cell) : cell_(std::move(cell)) {}

  // `Value` (method) as a double: numbers as they are, dates as day serials, empty as 0,
  // numeric text converted; anything else throws HostError.
  [[nodiscard]] double value() const;
  // `Value` (put).
  void setValue(std::string_view text) const;
  void setValue(std::int32_t number) const;
  void setValue(double number) const;
  // `NumberFormat` (put).
  void setNumberFormat(std::string_view format) const;

  [[nodiscard]] const DispatchPtr& object() const { return cell_; }

 private:
  DispatchPtr cell_;
};

class HostRange {
 public:
  HostRange(DispatchPtr range, bool excel8Calls) : range_(std::move(range)), excel8Calls_(excel8Calls) {}

  [[nodiscard]] std::int32_t rowCount() const;     // `Rows` then `Count`, both methods
  [[nodiscard]] std::int32_t columnCount() const;  // `Columns` then `Count`, both methods
  // `Cells`(row, column) relative to the top-left cell: property get with excel8Calls, else method.
  [[nodiscard]] HostCell cells(std::int32_t row, std::int32_t column) const;
  [[nodiscard]] std::string address() const;            // `Address` (method)
  void select() const;                                  // `Select` (method)
  void setNumberFormat(std::string_view format) const;  // `NumberFormat` (put)

  [[nodiscard]] const DispatchPtr& object() const { return range_; }

 private:
  DispatchPtr range_;
  bool excel8Calls_;
};

class HostApplication {
 public:
  HostApplication(DispatchPtr application, bool excel8Calls)
      : application_(std::move(application)), excel8Calls_(excel8Calls) {}

  // Looks up the running host registered under progId, reads its `Version` and sets
  // excel8Calls when the text begins with "8". Throws HostError when nothing is registered.
  [[nodiscard]] static HostApplication attach(std::string_view progId = "Excel.Application");
  // True when a version text selects the property-get forms (its first character is "8").
  [[nodiscard]] static bool selectsGetForms(std::string_view version) {
    return !version.empty() && version.front() == '8';
  }

  [[nodiscard]] bool excel8Calls() const { return excel8Calls_; }

  [[nodiscard]] std::string version() const;          // `Version` (method)
  [[nodiscard]] std::string operatingSystem() const;  // `OperatingSystem` (method)
  [[nodiscard]] HostRange selection() const;          // `Selection` (method)
  void run(std::string_view macro) const;             // `run` (method)
  void addWorksheet() const;                          // `Worksheets` then `Add` (methods)
  void setScreenUpdating(bool on) const;              // `ScreenUpdating` (put)
  // `columns` with text such as "A:A" or "B:F": property get with excel8Calls, else method.
  [[nodiscard]] HostRange columns(std::string_view columns) const;
  // `Cells`(row, column) of the active sheet, always the property-get form.
  [[nodiscard]] HostCell cells(std::int32_t row, std::int32_t column) const;

  [[nodiscard]] const DispatchPtr& object() const { return application_; }

 private:
  DispatchPtr application_;
  bool excel8Calls_;
};

}  // namespace orlenta::host
