// The embedded host as the add-in meets it: a workbook, its Application object registered in the
// running-object table under "Excel.Application", and the add-in's handle on it, looked up in the
// table as the add-in's load sequence looks it up. The host program and the batch tool both use it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/host_application.hpp"
#include "host/rot.hpp"
#include "sheet/workbook.hpp"

namespace orlenta::sheet {

class SheetApplication;

class EmbeddedHost {
 public:
  // Opens the workbook file (WorkbookFileError when it cannot be read), then as below.
  explicit EmbeddedHost(const std::string& path);
  // Creates the workbook's Application object, registers it and attaches to it.
  explicit EmbeddedHost(std::shared_ptr<Workbook> workbook);
  ~EmbeddedHost();
  EmbeddedHost(const EmbeddedHost&) = delete;
  EmbeddedHost& operator=(const EmbeddedHost&) = delete;

  [[nodiscard]] const host::HostApplication& host() const { return *host_; }
  [[nodiscard]] Workbook& workbook() { return *workbook_; }
  [[nodiscard]] SheetApplication& application() { return *application_; }

 private:
  std::shared_ptr<Workbook> workbook_;
  std::shared_ptr<SheetApplication> application_;
  std::unique_ptr<host::rot::Registration> registration_;
  std::optional<host::HostApplication> host_;
};

}  // namespace orlenta::sheet
