// The XML parts of a valid archive: a worksheet, the shared strings, the styles of an XLSX
// workbook, or the content of an ODS one, each from the fuzz input.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.hpp"
#include "sheet/io/format_problem.hpp"
#include "sheet/io/workbook_file.hpp"
#include "sheet/io/zip_archive.hpp"

namespace {

constexpr const char* relsPart =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
constexpr const char* workbookPart =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
constexpr const char* workbookRelsPart =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "sharedStrings\" Target=\"sharedStrings.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "styles\" Target=\"styles.xml\"/></Relationships>";
constexpr const char* sheetPart =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"1\"><v>43831</v></c></row></sheetData></worksheet>";
constexpr const char* sharedStringsPart =
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>Close</t></si></sst>";
constexpr const char* stylesPart =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><numFmts>"
    "<numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd\"/></numFmts><cellXfs><xf numFmtId=\"0\"/>"
    "<xf numFmtId=\"164\"/></cellXfs></styleSheet>";

std::string xlsxWith(const std::string& part, const std::string& content) {
  orlenta::sheet::io::ZipWriter zip;
  zip.add("[Content_Types].xml", "<Types/>");
  zip.add("_rels/.rels", relsPart);
  zip.add("xl/workbook.xml", workbookPart);
  zip.add("xl/_rels/workbook.xml.rels", workbookRelsPart);
  zip.add("xl/worksheets/sheet1.xml", part == "sheet" ? content : sheetPart);
  zip.add("xl/sharedStrings.xml", part == "strings" ? content : sharedStringsPart);
  zip.add("xl/styles.xml", part == "styles" ? content : stylesPart);
  return zip.finish();
}

std::string odsWith(const std::string& content) {
  orlenta::sheet::io::ZipWriter zip;
  zip.add("mimetype", "application/vnd.oasis.opendocument.spreadsheet");
  zip.add("content.xml", content);
  return zip.finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orlenta::sheet;
  orlenta::fuzz::FuzzInput input(data, size);
  const auto which = input.take<std::uint8_t>() % 4;
  const std::string content(input.rest());
  const std::string archive = which == 0   ? xlsxWith("sheet", content)
                              : which == 1 ? xlsxWith("strings", content)
                              : which == 2 ? xlsxWith("styles", content)
                                           : odsWith(content);
  try {
    (void)readWorkbookBytes(archive, which == 3 ? "book.ods" : "book.xlsx");
  } catch (const io::FormatProblem&) {
  }
  return 0;
}
