// ODS reading: value types, repeated rows and cells, paragraphs, the active table.
#include <gtest/gtest.h>

#include "sheet/io/number_formats.hpp"
#include "sheet/io/ods_reader.hpp"
#include "sheet/io/workbook_file.hpp"
#include "tests/sheet/io/io_test_support.hpp"

namespace orlenta::sheet {
namespace {

using test::TempDir;

const std::string odsMime = "application/vnd.oasis.opendocument.spreadsheet";

std::string contentOf(const std::string& tables) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
         "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\">"
         "<office:body><office:spreadsheet>" +
         tables + "</office:spreadsheet></office:body></office:document-content>";
}

std::string odsOf(const std::string& tables, const std::string& activeTable = "") {
  std::vector<std::pair<std::string, std::string>> parts = {{"mimetype", odsMime}, {"content.xml", contentOf(tables)}};
  if (!activeTable.empty()) {
    parts.emplace_back(
        "settings.xml",
        "<office:document-settings xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\"><office:settings>"
        "<config:config-item-set config:name=\"ooo:view-settings\"><config:config-item-map-indexed "
        "config:name=\"Views\">"
        "<config:config-item-map-entry><config:config-item config:name=\"ActiveTable\" config:type=\"string\">" +
            activeTable +
            "</config:config-item></config:config-item-map-entry></config:config-item-map-indexed>"
            "</config:config-item-set></office:settings></office:document-settings>");
  }
  return test::zipOf(parts);
}

Workbook openOds(const TempDir& dir, const std::string& bytes) {
  const std::string path = dir.file("book.ods");
  test::writeBytes(path, bytes);
  return openWorkbook(path);
}

TEST(OdsReader, ReadsValueTypesRepeatsAndTheActiveTable) {
  const std::string tables =
      "<table:table table:name=\"Prices\"><table:table-column table:number-columns-repeated=\"1024\"/>"
      "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Date</text:p></table:table-cell>"
      "<table:table-cell office:value-type=\"string\"><text:p>Close</text:p></table:table-cell></table:table-row>"
      "<table:table-row table:number-rows-repeated=\"2\">"
      "<table:table-cell office:value-type=\"date\" office:date-value=\"2020-01-31\"><text:p>31/01/20</text:p>"
      "</table:table-cell>"
      "<table:table-cell office:value-type=\"float\" office:value=\"1234.5\"><text:p>1234.5</text:p></table:table-cell>"
      "<table:table-cell table:number-columns-repeated=\"3\"/>"
      "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\"><text:p>TRUE</text:p>"
      "</table:table-cell></table:table-row>"
      "<table:table-row><table:table-cell office:value-type=\"percentage\" office:value=\"0.25\"/>"
      "<table:table-cell office:value-type=\"currency\" office:currency=\"EUR\" office:value=\"9.99\"/>"
      "<table:table-cell office:value-type=\"time\" office:time-value=\"PT12H30M00S\"/>"
      "<table:table-cell office:value-type=\"string\"><text:p>a<text:s text:c=\"2\"/>b<text:tab/>c</text:p>"
      "<text:p><text:span>second</text:span> line</text:p></table:table-cell>"
      "<table:table-cell table:formula=\"of:=1/0\" office:value-type=\"float\" office:value=\"0\" "
      "calcext:value-type=\"error\"><text:p>#DIV/0!</text:p></table:table-cell>"
      "<table:table-cell office:value-type=\"float\" office:value=\"7\" table:number-columns-repeated=\"2\"/>"
      "<table:table-cell office:value-type=\"date\" office:date-value=\"2021-03-04T06:00:00\"/>"
      "<table:table-cell office:value-type=\"date\" office:date-value=\"1850-05-01\"><text:p>1850-05-01</text:p>"
      "</table:table-cell></table:table-row>"
      "<table:table-row-group><table:table-row><table:table-cell office:value-type=\"float\" office:value=\"-0.5\"/>"
      "</table:table-row></table:table-row-group>"
      "<table:table-row table:number-rows-repeated=\"1048571\">"
      "<table:table-cell table:number-columns-repeated=\"16384\"/></table:table-row></table:table>"
      "<table:table table:name=\"Second\"><table:table-row>"
      "<table:table-cell office:value-type=\"string\" office:string-value=\"from attribute\"/>"
      "</table:table-row></table:table>";
  TempDir dir;
  const Workbook book = openOds(dir, odsOf(tables, "Second"));
  ASSERT_EQ(book.sheetCount(), 2u);
  EXPECT_EQ(book.activeSheetIndex(), 1u);
  const Sheet& s = book.sheet(0);
  EXPECT_EQ(s.name(), "Prices");
  EXPECT_EQ(s.cell({1, 2}).text, "Close");
  for (std::int32_t row : {2, 3}) {
    EXPECT_EQ(s.cell({row, 1}).number, 43861.0);
    EXPECT_TRUE(io::isDateFormat(s.cell({row, 1}).numberFormat));
    EXPECT_EQ(s.cell({row, 2}).number, 1234.5);
    EXPECT_EQ(s.cell({row, 6}).kind, CellKind::boolean);
  }
  EXPECT_EQ(s.cell({4, 1}).number, 0.25);
  EXPECT_EQ(s.cell({4, 1}).numberFormat, "0.00%");
  EXPECT_EQ(s.cell({4, 2}).number, 9.99);
  EXPECT_EQ(s.cell({4, 3}).number, 12.5 / 24.0);
  EXPECT_TRUE(io::isDateFormat(s.cell({4, 3}).numberFormat));
  EXPECT_EQ(s.cell({4, 4}).text, "a  b\tc\nsecond line");
  EXPECT_EQ(s.cell({4, 5}).kind, CellKind::error);
  EXPECT_EQ(s.cell({4, 5}).text, "#DIV/0!");
  EXPECT_EQ(s.cell({4, 6}).number, 7.0);
  EXPECT_EQ(s.cell({4, 7}).number, 7.0);
  EXPECT_EQ(s.cell({4, 8}).number, 44259.25);
  EXPECT_EQ(s.cell({4, 9}).number, -18140.0);  // before 30 December 1899: a negative serial
  EXPECT_TRUE(io::isDateFormat(s.cell({4, 9}).numberFormat));
  EXPECT_EQ(s.cell({5, 1}).number, -0.5);
  EXPECT_EQ(test::cellsOf(s).size(), 2u + 2 * 3 + 9 + 1);
  EXPECT_EQ(book.sheet(1).cell({1, 1}).text, "from attribute");
}

TEST(OdsReader, ReadsTheSingleFileXmlForm) {
  const std::string flat =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
      "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\" "
      "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">"
      "<office:settings><config:config-item-set><config:config-item config:name=\"ActiveTable\" "
      "config:type=\"string\">B</config:config-item></config:config-item-set></office:settings>"
      "<office:body><office:spreadsheet><table:table table:name=\"A\"/><table:table table:name=\"B\">"
      "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"2.5\"/></table:table-row>"
      "</table:table></office:spreadsheet></office:body></office:document>";
  TempDir dir;
  const std::string path = dir.file("flat.fods");
  test::writeBytes(path, flat);
  const Workbook book = openWorkbook(path);
  ASSERT_EQ(book.sheetCount(), 2u);
  EXPECT_EQ(book.activeSheetIndex(), 1u);
  EXPECT_EQ(book.sheet(1).cell({1, 1}).number, 2.5);
  test::writeBytes(path, "<?xml version=\"1.0\"?><html/>");
  EXPECT_THROW((void)openWorkbook(path), WorkbookFileError);
}

TEST(OdsReader, ReportsRepeatsBeyondTheSheet) {
  TempDir dir;
  const std::string tallRow =
      "<table:table table:name=\"T\"><table:table-row table:number-rows-repeated=\"1048577\">"
      "<table:table-cell office:value-type=\"float\" office:value=\"1\"/></table:table-row></table:table>";
  const std::string wideRow =
      "<table:table table:name=\"T\"><table:table-row>"
      "<table:table-cell office:value-type=\"float\" office:value=\"1\" table:number-columns-repeated=\"16385\"/>"
      "</table:table-row></table:table>";
  const std::string flood =
      "<table:table table:name=\"T\"><table:table-row table:number-rows-repeated=\"1048576\">"
      "<table:table-cell office:value-type=\"float\" office:value=\"1\" table:number-columns-repeated=\"16384\"/>"
      "</table:table-row></table:table>";
  // A million copies of an 8 KiB text: 8 GiB of cells from a file of a few bytes.
  const std::string textFlood =
      "<table:table table:name=\"T\"><table:table-row table:number-rows-repeated=\"1048576\">"
      "<table:table-cell office:value-type=\"string\"><text:p>" +
      std::string(8192, 'x') + "</text:p></table:table-cell></table:table-row></table:table>";
  for (const auto& [tables, fragment] :
       {std::pair{tallRow, "beyond row"}, std::pair{wideRow, "beyond column"}, std::pair{flood, "repeats cells"},
        std::pair{textFlood, "MB of memory"}}) {
    try {
      (void)openOds(dir, odsOf(tables));
      ADD_FAILURE() << fragment;
    } catch (const WorkbookFileError& e) {
      EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
    }
  }
}

TEST(OdsReader, BoundsTheTextThatSpaceRunsExpandInto) {
  // Seventeen runs of 65536 spaces: over 1 MiB of text from a few hundred bytes.
  std::string runs;
  for (int i = 0; i < 17; ++i) runs += "<text:s text:c=\"65536\"/>";
  const std::string bytes = odsOf(
      "<table:table table:name=\"T\"><table:table-row><table:table-cell "
      "office:value-type=\"string\"><text:p>a" +
      runs + "</text:p></table:table-cell></table:table-row></table:table>");
  const io::ZipReader archive(bytes);
  EXPECT_EQ(io::readOds(archive).sheet(0).cell({1, 1}).text.size(), 17u * 65536u + 1u);
  test::expectFormatProblem([&] { (void)io::readOds(archive, {.memoryBytes = 1 << 20}); }, "MB of memory");
}

}  // namespace
}  // namespace orlenta::sheet
