// Files that are not workbooks, or broken ones: a clear error naming the file and the problem.
#include <gtest/gtest.h>

#include <algorithm>

#include "sheet/io/workbook_file.hpp"
#include "tests/sheet/io/io_test_support.hpp"

namespace orlenta::sheet {
namespace {

using test::TempDir;

std::string validXlsx() {
  TempDir dir;
  Workbook workbook;
  for (std::int32_t row = 1; row <= 2000; ++row) workbook.sheet(0).setCell({row, 1}, Cell::ofNumber(row * 0.37));
  saveWorkbookXlsx(workbook, dir.file("valid.xlsx"));
  return test::readBytes(dir.file("valid.xlsx"));
}

std::vector<std::pair<std::string, std::string>> withoutPart(std::vector<std::pair<std::string, std::string>> parts,
                                                             const std::string& name) {
  std::erase_if(parts, [&](const auto& part) { return part.first == name; });
  return parts;
}

struct BadFile {
  const char* what;
  std::string fileName;
  std::string bytes;
  const char* fragment;  // expected in the message
};

TEST(BadFiles, GiveAClearErrorNamingTheFileAndTheProblem) {
  const std::string valid = validXlsx();
  std::string corrupt = valid;
  for (std::size_t i = corrupt.size() / 2; i < corrupt.size() / 2 + 64; ++i)
    corrupt[i] = static_cast<char>(~corrupt[i]);
  const std::string oneCell = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
  auto twoSheets = test::xlsxParts(oneCell);
  for (auto& [name, content] : twoSheets) {
    if (name == "xl/workbook.xml") {
      const std::string sheets = "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>";
      content.replace(content.find(sheets), sheets.size(),
                      sheets + "<sheet name=\"DATA\" sheetId=\"2\" r:id=\"rId1\"/>");
    }
  }
  const std::vector<BadFile> cases = {
      {"binary data", "picture.csv", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "binary"},
      {"empty xlsx", "empty.xlsx", "", "empty"},
      {"truncated xlsx", "cut.xlsx", valid.substr(0, valid.size() / 2), "truncated"},
      {"header only", "stub.xlsx", "PK\x03\x04", "truncated"},
      {"corrupt zip", "corrupt.xlsx", corrupt, "corrupt"},
      {"zip of something else", "other.xlsx", test::zipOf({{"readme.txt", "hello"}}), "neither an XLSX nor an ODS"},
      {"malformed sheet XML", "bad.xlsx", test::xlsxOf("<row><c><v>1</v></row>"),
       "malformed XML in part 'xl/worksheets/sheet1.xml'"},
      {"missing sheet part", "part.xlsx",
       test::zipOf(withoutPart(test::xlsxParts(oneCell), "xl/worksheets/sheet1.xml")),
       "'xl/worksheets/sheet1.xml' is missing"},
      {"missing workbook part", "wb.xlsx", test::zipOf(withoutPart(test::xlsxParts(oneCell), "xl/workbook.xml")),
       "'xl/workbook.xml' is missing"},
      {"unknown shared string", "sst.xlsx", test::xlsxOf("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row>"),
       "shared string"},
      {"column beyond XFD", "wide.xlsx", test::xlsxOf("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"),
       "beyond column XFD"},
      {"row beyond the sheet", "tall.xlsx", test::xlsxOf("<row r=\"1048577\"><c><v>1</v></c></row>"), "beyond row"},
      {"number that is not one", "nan.xlsx", test::xlsxOf("<row r=\"1\"><c r=\"A1\"><v>abc</v></c></row>"),
       "not a finite number"},
      {"two sheets of one name", "twins.xlsx", test::zipOf(twoSheets), "two sheets named"},
      {"legacy binary workbook", "old.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10), "legacy"},
      {"ODS without content", "book.ods", test::zipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}}),
       "'content.xml' is missing"},
      {"malformed ODS XML", "book.ods",
       test::zipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", "<a><b></a>"}}),
       "malformed XML in part 'content.xml'"},
      {"unterminated CSV quote", "q.csv", "a,b\n\"open,2\n", "never ends"},
      {"binary data past the first bytes", "late.csv", std::string(100000, 'a') + std::string(4, '\0'), "binary"},
      {"sheet XML that is not UTF-8", "latin.xlsx",
       test::xlsxOf("<row r=\"1\">\n<c r=\"A1\" t=\"inlineStr\"><is><t>\xE9</t></is></c></row>"),
       "'xl/worksheets/sheet1.xml' is not valid UTF-8 text at line 2, byte 32"},
      {"one-file ODS that is not UTF-8", "flat.fods",
       "<?xml version=\"1.0\"?><office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
       "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\xFF</office:document>",
       "not valid UTF-8 at line 1"},
      {"a million numbers repeated over 1,024 columns", "flood.ods",
       test::zipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                    {"content.xml",
                     "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                     "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\"><office:body>"
                     "<office:spreadsheet><table:table table:name=\"T\"><table:table-row "
                     "table:number-rows-repeated=\"65536\"><table:table-cell office:value-type=\"float\" "
                     "office:value=\"1\" table:number-columns-repeated=\"1024\"/></table:table-row></table:table>"
                     "</office:spreadsheet></office:body></office:document-content>"}}),
       "more than 768 MB of memory"},
  };
  TempDir dir;
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.file(c.fileName);
    test::writeBytes(path, c.bytes);
    try {
      (void)openWorkbook(path);
      ADD_FAILURE() << "opened";
    } catch (const WorkbookFileError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(path), std::string::npos) << message;
      EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
      EXPECT_EQ(e.path(), path);
    }
  }
  EXPECT_THROW((void)openWorkbook(dir.file("no-such-file.csv")), WorkbookFileError);
  EXPECT_THROW((void)openWorkbook(dir.path().string()), WorkbookFileError);
}

TEST(BadFiles, LeaveTheOpenWorkbookUntouched) {
  TempDir dir;
  Workbook open;
  open.sheet(0).setCell({1, 1}, Cell::ofText("mine"));
  const std::string path = dir.file("broken.xlsx");
  test::writeBytes(path, "PK\x03\x04 broken");
  try {
    open = openWorkbook(path);
  } catch (const WorkbookFileError&) {
  }
  EXPECT_EQ(open.sheet(0).cell({1, 1}).text, "mine");
}

}  // namespace
}  // namespace orlenta::sheet
