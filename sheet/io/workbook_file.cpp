#include "sheet/io/workbook_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "sheet/io/csv_reader.hpp"
#include "sheet/io/expansion_budget.hpp"
#include "sheet/io/format_problem.hpp"
#include "sheet/io/ods_reader.hpp"
#include "sheet/io/output_file.hpp"
#include "sheet/io/sheet_names.hpp"
#include "sheet/io/text_decoding.hpp"
#include "sheet/io/xlsx_features.hpp"
#include "sheet/io/xlsx_reader.hpp"
#include "sheet/io/xlsx_writer.hpp"
#include "sheet/io/zip_archive.hpp"

namespace orlenta::sheet {
namespace {

std::string systemError(int error) { return std::strerror(error); }

bool startsWith(std::string_view bytes, std::string_view head) { return bytes.substr(0, head.size()) == head; }

// Binary data a text file cannot start with: NUL bytes without a UTF-16 byte-order mark. Zip
// archives and legacy workbooks are recognised by their own first bytes.
bool looksBinary(std::string_view head) {
  if (io::looksLikeZip(head) || startsWith(head, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return false;
  if (startsWith(head, "\xFF\xFE") || startsWith(head, "\xFE\xFF")) return false;
  return head.find('\0') != std::string_view::npos;
}

// Reads the file, looking at its first bytes before the rest.
std::string readFile(const std::string& path) {
  constexpr std::size_t headBytes = 1 << 16;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw io::FormatProblem("it is a folder, not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw io::FormatProblem("cannot open the file (" + systemError(errno) + ")");
  std::string bytes(headBytes, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) throw io::FormatProblem("cannot read the file (" + systemError(errno) + ")");
  if (looksBinary(bytes))
    throw io::FormatProblem("not a workbook: the file holds binary data that is neither a zip archive nor text");
  if (in) bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) throw io::FormatProblem("cannot read the file (" + systemError(errno) + ")");
  return bytes;
}

std::string lowerExtension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

OpenedWorkbook readWorkbook(const std::string& path, const std::string& bytes) {
  const std::string extension = lowerExtension(path);
  const bool namedZip = extension == ".xlsx" || extension == ".xlsm" || extension == ".ods";
  const io::ExpansionLimits limits = io::limitsForFile(bytes.size());
  if (io::looksLikeZip(bytes)) {
    const io::ZipReader archive(bytes);
    if (io::isXlsxArchive(archive)) {
      Workbook workbook = io::readXlsx(archive, limits);
      return {std::move(workbook), WorkbookFileKind::xlsx, io::xlsxContentNotKept(archive)};
    }
    if (io::isOdsArchive(archive)) return {io::readOds(archive, limits), WorkbookFileKind::ods, {}};
    throw io::FormatProblem("not a workbook: a zip archive that holds neither an XLSX nor an ODS spreadsheet");
  }
  if (startsWith(bytes, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
    throw io::FormatProblem("a legacy binary XLS workbook, which cannot be read; save it as XLSX");
  if (namedZip && bytes.empty()) throw io::FormatProblem("the file is empty");
  if (namedZip && startsWith(bytes, "PK"))
    throw io::FormatProblem("corrupt or truncated zip archive (the archive's header is damaged)");
  std::string_view text = bytes;
  if (startsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
  if (io::isFlatOds(text)) {
    return {io::readFlatOds(io::decodeText(bytes, io::LegacyBytes::refuse), limits), WorkbookFileKind::ods, {}};
  }
  if (startsWith(text, "<?xml")) throw io::FormatProblem("not a workbook: an XML document that is not a spreadsheet");
  // A file name is bytes like a CSV file's content, and is decoded the same way.
  const std::string stem = io::utf8OrWindows1252(std::filesystem::path(path).stem().string());
  return {io::readCsv(bytes, io::sanitizeSheetName(stem), limits), WorkbookFileKind::csv, {}};
}

}  // namespace

Workbook readWorkbookBytes(const std::string& bytes, const std::string& fileName) {
  return readWorkbook(fileName, bytes).workbook;
}

WorkbookFileError::WorkbookFileError(std::string path, std::string problem)
    : std::runtime_error("'" + path + "': " + problem), path_(std::move(path)), problem_(std::move(problem)) {}

Workbook openWorkbook(const std::string& path) { return openWorkbookFile(path).workbook; }

OpenedWorkbook openWorkbookFile(const std::string& path) {
  try {
    const std::string bytes = readFile(path);
    return readWorkbook(path, bytes);
  } catch (const io::FormatProblem& problem) {
    throw WorkbookFileError(path, problem.what());
  } catch (const std::bad_alloc&) {
    throw WorkbookFileError(path, "the file is too large to open");
  }
}

void saveWorkbookXlsx(const Workbook& workbook, const std::string& path) {
  try {
    io::replaceFileContents(path, io::writeXlsx(workbook));
  } catch (const io::FormatProblem& problem) {
    throw WorkbookFileError(path, std::string("cannot save: ") + problem.what());
  } catch (const std::bad_alloc&) {
    throw WorkbookFileError(path, "cannot save: not enough memory");
  }
}

}  // namespace orlenta::sheet
