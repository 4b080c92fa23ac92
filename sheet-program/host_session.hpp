// The host program's workbook and its Application object, registered as "Excel.Application" in
// the running-object table for the add-in; the file it came from and whether it changed since.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sheet/embedded_host.hpp"
#include "sheet/io/workbook_file.hpp"
#include "sheet/sheet_application.hpp"
#include "sheet/workbook.hpp"

namespace orlenta::sheet::desktop {

// Where the open workbook came from.
struct DocumentSource {
  std::string path;
  WorkbookFileKind kind = WorkbookFileKind::xlsx;
  std::vector<std::string> notKept;  // what saving over the file would lose
};

class HostSession {
 public:
  // An empty workbook, its Application registered (replacing an earlier registration).
  HostSession();
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // Reads the file and puts it in place of the open workbook; on failure (WorkbookFileError)
  // the open workbook is left as it was.
  void open(const std::string& path);
  // Saves as XLSX to the path; it becomes the source. Throws WorkbookFileError.
  void saveAs(const std::string& path);
  // Replaces the workbook with an empty one, no source.
  void clear();

  [[nodiscard]] const std::shared_ptr<Workbook>& workbook() const { return workbook_; }
  [[nodiscard]] SheetApplication& application() { return embedded_.application(); }
  [[nodiscard]] const std::optional<DocumentSource>& source() const { return source_; }
  // True when the sheets or their cells changed since the last open or save.
  [[nodiscard]] bool modified() const;

 private:
  void markSaved();
  std::shared_ptr<Workbook> workbook_;
  EmbeddedHost embedded_;  // the workbook's Application, registered for the add-in
  std::optional<DocumentSource> source_;
  std::vector<std::pair<const Sheet*, std::uint64_t>> savedRevisions_;
};

// The reason to ask before saving over the source (a CSV or ODS file, or XLSX content the
// model does not keep); nullopt when saving over it loses nothing.
[[nodiscard]] std::optional<std::string> reasonNotToOverwrite(const DocumentSource& source);
// The source's name with ".xlsx", numbered ("data (2).xlsx") when that file exists already.
[[nodiscard]] std::string suggestedXlsxPath(const std::string& path);

}  // namespace orlenta::sheet::desktop
