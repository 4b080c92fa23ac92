// The embedded workbook host of the batch tool: a workbook file, its Application object in the
// running-object table, and the add-in's handle on it, looked up as the add-in looks it up.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/host_application.hpp"
#include "host/rot.hpp"
#include "sheet/workbook.hpp"

namespace orlenta::sheet {
class SheetApplication;
}

namespace orlenta::cli {

// A failure before the analysis: the file, the sheet or the range (what() is the message).
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EmbeddedHost {
 public:
  // Opens the workbook (sheet::WorkbookFileError when it cannot be read), creates its
  // Application object, registers it under "Excel.Application" and attaches to it.
  explicit EmbeddedHost(const std::string& path);
  ~EmbeddedHost();
  EmbeddedHost(const EmbeddedHost&) = delete;
  EmbeddedHost& operator=(const EmbeddedHost&) = delete;

  // Makes the named sheet (default: the first) active and selects the range on it (default: the
  // sheet's used range, A1 on an empty sheet). Throws InputError for a sheet that is not there.
  void selectRange(const std::optional<std::string>& sheetName, const std::optional<sheet::Range>& range);

  [[nodiscard]] const host::HostApplication& host() const { return *host_; }
  [[nodiscard]] sheet::Workbook& workbook() { return *workbook_; }

 private:
  std::shared_ptr<sheet::Workbook> workbook_;
  std::shared_ptr<sheet::SheetApplication> application_;
  std::unique_ptr<host::rot::Registration> registration_;
  std::optional<host::HostApplication> host_;
};

}  // namespace orlenta::cli
