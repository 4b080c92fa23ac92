/*
 * Keeps one Workbook object for the whole life of the session and swaps its contents, not the
 * object, so the embedded Application and holders of the shared pointer stay with the current
 * document. Opening, saving and clearing each end by recording every sheet's address and revision,
 * and the check for changes compares the workbook with that record. Two free functions judge
 * whether saving over the source loses content and find an unused XLSX name.
 */
#include "sheet-program/host_session.hpp"

#include <filesystem>

namespace orlenta::sheet::desktop {

// embedded_ is built from workbook_, so workbook_ must stay declared before it: members are
// initialised in declaration order.
HostSession::HostSession() : workbook_(std::make_shared<Workbook>()), embedded_(workbook_) { markSaved(); }

HostSession::~HostSession() = default;

void HostSession::open(const std::string& path) {
  // The file is read into a separate object first; if this throws, neither the source nor the
  // workbook has been touched.
  OpenedWorkbook opened = openWorkbookFile(path);
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  // An absolute path keeps naming the same file if the current directory changes later; where it
  // can't be formed, the path is kept as given.
  source_ = DocumentSource{ec ? path : absolute.lexically_normal().string(), opened.kind, std::move(opened.notKept)};
  workbook_->replaceContents(std::move(opened.workbook));
  markSaved();
}

void HostSession::saveAs(const std::string& path) {
  // Throws before the source and the saved state change, so a failed save leaves the workbook
  // counted as modified if it was.
  saveWorkbookXlsx(*workbook_, path);
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  source_ = DocumentSource{ec ? path : absolute.lexically_normal().string(), WorkbookFileKind::xlsx, {}};
  markSaved();
}

void HostSession::clear() {
  workbook_->replaceContents(Workbook{});
  source_.reset();
  markSaved();
}

void HostSession::markSaved() {
  savedRevisions_.clear();
  for (std::size_t i = 0; i < workbook_->sheetCount(); ++i) {
    savedRevisions_.emplace_back(&workbook_->sheet(i), workbook_->sheet(i).revision());
  }
}

bool HostSession::modified() const {
  if (savedRevisions_.size() != workbook_->sheetCount()) return true;
  for (std::size_t i = 0; i < workbook_->sheetCount(); ++i) {
    const Sheet& sheet = workbook_->sheet(i);
    // The address catches a different sheet at this position even when the revision numbers happen
    // to agree.
    if (savedRevisions_[i].first != &sheet || savedRevisions_[i].second != sheet.revision()) return true;
  }
  return false;
}

std::optional<std::string> reasonNotToOverwrite(const DocumentSource& source) {
  const std::string name = std::filesystem::path(source.path).filename().string();
  switch (source.kind) {
    case WorkbookFileKind::csv:
      return "'" + name + "' was opened from a CSV file; this program saves workbooks as XLSX.";
    case WorkbookFileKind::ods:
      return "'" + name + "' was opened from an OpenDocument file; this program saves workbooks as XLSX.";
    case WorkbookFileKind::xlsx:
      break;
  }
  if (source.notKept.empty()) return std::nullopt;
  std::string what;
  for (std::size_t i = 0; i < source.notKept.size(); ++i) {
    // Three entries a, b, c become "a, b and c": i = 1 adds a comma, i = 2 is the last and adds
    // "and".
    if (i > 0) what += i + 1 == source.notKept.size() ? " and " : ", ";
    what += source.notKept[i];
  }
  return "'" + name + "' holds " + what + ", which this program does not keep: saving over it would lose them.";
}

std::string suggestedXlsxPath(const std::string& path) {
  std::filesystem::path candidate(path);
  const std::filesystem::path stem = candidate.stem();
  const std::filesystem::path folder = candidate.parent_path();
  candidate.replace_extension(".xlsx");
  std::error_code ec;
  // "data.csv" gives "data.xlsx", then "data (2).xlsx", "data (3).xlsx" while those exist. The
  // given path itself is refused too, so "data.xlsx" starts at "data (2).xlsx" even if no such
  // file is there.
  for (int n = 2; candidate == std::filesystem::path(path) || std::filesystem::exists(candidate, ec); ++n) {
    candidate = folder / (stem.string() + " (" + std::to_string(n) + ").xlsx");
  }
  return candidate.string();
}

}  // namespace orlenta::sheet::desktop
