// The launcher's hold on the user's Calc: the connection over this user's pipe (the office is
// asked to listen, or started, when nothing answers), the spreadsheet document worked on, and
// the bridge's Application registered as "Excel.Application" for the add-in.
#pragma once

#include <chrono>
#include <com/sun/star/frame/XFrame.hpp>
#include <memory>
#include <optional>
#include <string>

#include "calc/calc_application.hpp"
#include "calc/office_connection.hpp"
#include "host/rot.hpp"

namespace orlenta::calc::launcher {

struct SessionOptions {
  std::string pipeName = userPipeName();
  std::optional<std::string> file;  // opened in the office (or found there already open)
  std::chrono::seconds timeout{90};
  // Documents are opened without a window: by default when this program has no display. They
  // are also when the office runs headless, which fails on showing one.
  bool hidden = !hasDisplay();
  [[nodiscard]] static bool hasDisplay();
};

class CalcSession {
 public:
  // Throws host::HostError with the reason when the office cannot be reached or the file opened.
  explicit CalcSession(const SessionOptions& options);
  ~CalcSession();
  CalcSession(const CalcSession&) = delete;
  CalcSession& operator=(const CalcSession&) = delete;

  [[nodiscard]] CalcApplication& application() { return *application_; }
  [[nodiscard]] const OfficeConnection& connection() const { return connection_; }
  [[nodiscard]] const com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheetDocument>& document() const {
    return document_;
  }
  // The document's window in the office.
  [[nodiscard]] com::sun::star::uno::Reference<com::sun::star::frame::XFrame> frame() const;
  // The document's title as the office shows it ("book.xlsx").
  [[nodiscard]] std::string title() const;
  // False when the document was opened without a window (the office is headless).
  [[nodiscard]] bool shown() const { return shown_; }

  // Selects "A2:B145" or "Sheet1!A2:B145" in the document's window. Throws host::HostError.
  void select(const std::string& text);
  // Writes a copy of the document: .ods, .xlsx, .xls or .csv by the name's extension. The
  // document keeps its own file. Throws host::HostError.
  void saveCopy(const std::string& path);

 private:
  OfficeConnection connection_;
  bool shown_;
  com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheetDocument> document_;
  std::shared_ptr<CalcApplication> application_;
  std::unique_ptr<host::rot::Registration> registration_;
};

// The office's store filter for a file name, or nullopt for an extension it is not given.
[[nodiscard]] std::optional<std::string> filterForFile(const std::string& path);

}  // namespace orlenta::calc::launcher
