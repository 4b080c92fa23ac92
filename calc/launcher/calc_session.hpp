// The launcher's hold on the user's Calc: the connection over this user's pipe (the office is
// asked to listen, or started, when nothing answers), the spreadsheet document worked on, and
// the bridge's Application registered as "Excel.Application" for the add-in.
#pragma once

#include <chrono>
#include <com/sun/star/frame/XFrame.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/calc_application.hpp"
#include "calc/launcher/document_claim.hpp"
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
  // Given to an office this session starts (tests give it a profile of its own).
  std::vector<std::string> officeArguments;
  [[nodiscard]] static bool hasDisplay();
};

class CalcSession {
 public:
  // Throws host::HostError with the reason when the office cannot be reached, the file opened,
  // or another Orlenta session drives the document already (naming its process).
  explicit CalcSession(const SessionOptions& options);
  // With closeAtEnd: closes the document if this session opened it (without saving) and ends the
  // office if this session started it and it has nothing else open.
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

  // Whether the session closes what it opened when it ends (a scripted run, or a document
  // without a window that the user cannot close).
  void setCloseAtEnd(bool close) { closeAtEnd_ = close; }
  [[nodiscard]] bool openedDocument() const { return openedDocument_; }
  [[nodiscard]] bool startedOffice() const { return startedOffice_; }
  // The document's key in the claim (its URL, or the office's id of an unsaved one).
  [[nodiscard]] const std::string& documentKey() const { return claim_->key(); }

 private:
  void closeWhatWasOpened() noexcept;

  // Released last: no other session takes the document before this one is done with it.
  std::unique_ptr<DocumentClaim> claim_;
  bool startedOffice_ = false;
  bool openedDocument_ = false;
  bool closeAtEnd_ = false;
  OfficeConnection connection_;
  bool shown_;
  com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheetDocument> document_;
  std::shared_ptr<CalcApplication> application_;
  std::unique_ptr<host::rot::Registration> registration_;
};

// The sheet and range of "Sheet1!A2:B145", "'Bob''s data'!A2:B5" or "A2:B145" (no sheet).
struct SheetRange {
  std::optional<std::string> sheet;
  std::string range;
};
// Throws host::HostError for a quoted name that does not end.
[[nodiscard]] SheetRange splitSheetRange(const std::string& text);

// A document's key for its claim: its URL, or for one never saved the office's own id of it in
// the office on that pipe. Throws host::HostError when the office does not answer.
[[nodiscard]] std::string documentKey(
    const com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheetDocument>& document,
    const std::string& pipeName);

// The office's store filter for a file name, or nullopt for an extension it is not given.
[[nodiscard]] std::optional<std::string> filterForFile(const std::string& path);

}  // namespace orlenta::calc::launcher
