// Opening workbook files (CSV, XLSX, ODS, recognised by their content) and saving workbooks as XLSX.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "sheet/workbook.hpp"

namespace orlenta::sheet {

// A workbook file that cannot be read or written. The message names the file and the problem.
class WorkbookFileError : public std::runtime_error {
 public:
  WorkbookFileError(std::string path, std::string problem);
  [[nodiscard]] const std::string& path() const { return path_; }
  [[nodiscard]] const std::string& problem() const { return problem_; }

 private:
  std::string path_;
  std::string problem_;
};

enum class WorkbookFileKind { xlsx, ods, csv };

// A workbook as read, with what saving it as XLSX in place of its file would lose.
struct OpenedWorkbook {
  Workbook workbook;
  WorkbookFileKind kind = WorkbookFileKind::xlsx;
  std::vector<std::string> notKept;  // XLSX content the model does not keep ("formulas", ...)
};

// Reads a workbook file and tells its kind (WorkbookFileError when it cannot be read).
[[nodiscard]] OpenedWorkbook openWorkbookFile(const std::string& path);

// Reads a workbook file into a new workbook. The format comes from the content: a zip
// archive is XLSX or ODS by its parts, anything else is read as CSV text.
[[nodiscard]] Workbook openWorkbook(const std::string& path);
// The same from bytes in memory; fileName stands for the file's name (the sheet name of CSV
// text, the kind a damaged archive was meant to be). Problems throw io::FormatProblem.
[[nodiscard]] Workbook readWorkbookBytes(const std::string& bytes, const std::string& fileName);

// Writes every sheet (values, number formats, column formats) and the active sheet as XLSX.
// The file is written beside the target and renamed over it, so a failed save leaves the
// previous file as it was; it keeps the old file's permissions, and a symbolic link keeps
// pointing at the saved file. A sheet name XLSX cannot hold is reported, never changed.
void saveWorkbookXlsx(const Workbook& workbook, const std::string& path);

}  // namespace orlenta::sheet
