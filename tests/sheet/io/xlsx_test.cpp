// XLSX saving and opening: round trips, bit-identical numbers, files of other writers, safe saving.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "sheet/io/cell_reference.hpp"
#include "sheet/io/number_formats.hpp"
#include "sheet/io/sheet_names.hpp"
#include "sheet/io/workbook_file.hpp"
#include "sheet/io/xlsx_features.hpp"
#include "sheet/io/xlsx_reader.hpp"
#include "tests/sheet/io/io_test_support.hpp"

namespace orlenta::sheet {
namespace {

using test::TempDir;

Workbook roundTrip(const Workbook& workbook, const TempDir& dir) {
  const std::string path = dir.file("round.xlsx");
  saveWorkbookXlsx(workbook, path);
  return openWorkbook(path);
}

Workbook openBytes(const TempDir& dir, const std::string& bytes, const std::string& name = "fixture.xlsx") {
  const std::string path = dir.file(name);
  test::writeBytes(path, bytes);
  return openWorkbook(path);
}

TEST(XlsxRoundTrip, KeepsEveryCellKindFormatSheetAndTheActiveSheet) {
  Workbook workbook;
  Sheet& first = workbook.sheet(0);
  first.setCell({1, 1}, Cell::ofNumber(3.25));
  first.setCell({1, 2}, Cell::ofText("plain"));
  first.setCell({1, 3}, Cell::ofBoolean(true));
  first.setCell({1, 4}, Cell::ofBoolean(false));
  first.setCell({1, 5}, Cell::ofError("#DIV/0!"));
  first.setCell({1, 6}, Cell::ofError(""));
  first.setCell({2, 1}, Cell::ofNumber(17899, "mm/dd/yy"));
  first.setCell({2, 2}, Cell::ofNumber(0.5, "0.0000"));
  first.setCell({2, 3}, Cell::ofNumber(7, "\"Total : \"#,###\" KB\""));
  Cell formattedEmpty;
  formattedEmpty.numberFormat = "0.00%";
  first.setCell({3, 1}, formattedEmpty);
  Cell formattedText = Cell::ofText("kept as text");
  formattedText.numberFormat = "@";
  first.setCell({3, 2}, formattedText);
  // Texts XML cannot carry as they are.
  first.setCell({4, 1}, Cell::ofText("<&>\"' and _x0041_ and \x01\x1F and CR\r\nLF"));
  first.setCell({4, 2}, Cell::ofText("  padded  "));
  first.setCell({4, 3}, Cell::ofText("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\x88"));
  first.setCell({4, 4}, Cell::ofText(""));
  first.setCell({4, 5}, Cell::ofText("plain"));  // shared with B1
  first.setCell({maxRows, 2}, Cell::ofNumber(1));
  first.setColumnFormat(7, "#####");
  first.setCell({5, 7}, Cell::ofNumber(12));
  const std::size_t second = workbook.appendSheet("Second sheet");
  workbook.sheet(second).setColumnFormat(2, "0.0000");
  workbook.sheet(second).setColumnFormat(3, "0.0000");
  workbook.sheet(second).setColumnFormat(4, "mm/dd/yy");
  workbook.sheet(second).setCell({1, 1}, Cell::ofText("OBS#"));
  workbook.appendSheet("Empty");
  workbook.sheet(workbook.appendSheet("Far")).setCell({1, maxColumns}, Cell::ofNumber(2));
  workbook.setActiveSheet(1);

  TempDir dir;
  const Workbook back = roundTrip(workbook, dir);
  ASSERT_EQ(back.sheetCount(), 4u);
  EXPECT_EQ(back.activeSheetIndex(), 1u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back.sheet(i).name(), workbook.sheet(i).name());
    EXPECT_EQ(test::cellsOf(back.sheet(i)), test::cellsOf(workbook.sheet(i)));
    EXPECT_EQ(back.sheet(i).columnFormats(), workbook.sheet(i).columnFormats());
  }
  EXPECT_EQ(back.sheet(1).cell({500, 3}).numberFormat, "0.0000");  // future cells of a formatted column
}

TEST(XlsxRoundTrip, EveryFiniteDoubleComesBackBitIdentical) {
  std::vector<double> values = {0.0,
                                -0.0,
                                std::numeric_limits<double>::denorm_min(),
                                -std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::lowest(),
                                std::numeric_limits<double>::epsilon(),
                                0.1,
                                1.0 / 3.0,
                                2.0 / 3.0,
                                123456789012345678.0,
                                5e-324 * 12345,
                                std::nextafter(1.0, 2.0),
                                std::nextafter(0.3, 0.0)};
  std::mt19937_64 random(20240612);
  while (values.size() < 20000) {
    const double v = std::bit_cast<double>(random());
    if (std::isfinite(v)) values.push_back(v);
  }
  Workbook workbook;
  for (std::size_t i = 0; i < values.size(); ++i)
    workbook.sheet(0).setCell({static_cast<std::int32_t>(i / 4 + 1), static_cast<std::int32_t>(i % 4 + 1)},
                              Cell::ofNumber(values[i]));
  TempDir dir;
  const Workbook back = roundTrip(workbook, dir);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Cell c = back.sheet(0).cell({static_cast<std::int32_t>(i / 4 + 1), static_cast<std::int32_t>(i % 4 + 1)});
    ASSERT_EQ(c.kind, CellKind::number) << i;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(c.number), std::bit_cast<std::uint64_t>(values[i])) << values[i];
  }
}

TEST(XlsxReader, ReadsEveryCellKindOtherWritersUse) {
  const std::string styles =
      "<numFmts count=\"1\"><numFmt numFmtId=\"170\" formatCode=\"dd/mm/yyyy\"/></numFmts>"
      "<cellXfs count=\"4\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"170\"/><xf "
      "numFmtId=\"4\"/></cellXfs>";
  const std::string strings =
      "<si><t>shared</t></si><si><r><t>rich </t></r><r><rPr><b/></rPr><t>text</t></r><rPh><t>ignored</t></rPh></si>"
      "<si><t xml:space=\"preserve\"> sp_x000D_ </t></si>";
  const std::string data =
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" "
      "t=\"s\"><v>2</v></c></row>"
      "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>inline</t></is></c>"
      "<c r=\"B2\" t=\"inlineStr\"><is><r><t>in</t></r><r><t>runs</t></r></is></c>"
      "<c r=\"C2\" t=\"str\"><f>A1&amp;\"x\"</f><v>sharedx</v></c></row>"
      "<row r=\"3\"><c r=\"A3\" t=\"b\"><v>1</v></c><c r=\"B3\" t=\"b\"><v>0</v></c><c r=\"C3\" t=\"e\"><v>#N/A</v></c>"
      "<c r=\"D3\"><f>1+1</f><v>2</v></c><c r=\"F3\"><f>1+1</f><v></v></c></row>"
      "<row r=\"4\"><c r=\"A4\" s=\"1\"><v>43861</v></c><c r=\"B4\" s=\"2\"><v>43861.5</v></c>"
      "<c r=\"C4\" s=\"3\"><v>1234.5</v></c><c r=\"D4\" s=\"3\"/><c r=\"E4\" t=\"d\"><v>2020-01-31</v></c></row>"
      "<row><c><v>1</v></c><c><v>2</v></c><c r=\"E5\"><v>5</v></c><c><v>6</v></c></row>";
  TempDir dir;
  const Workbook book = openBytes(dir, test::xlsxOf(data, "", styles, strings));
  const Sheet& s = book.sheet(0);
  EXPECT_EQ(s.name(), "Data");
  EXPECT_EQ(s.cell({1, 1}).text, "shared");
  EXPECT_EQ(s.cell({1, 2}).text, "rich text");
  EXPECT_EQ(s.cell({1, 3}).text, " sp\r ");
  EXPECT_EQ(s.cell({2, 1}).text, "inline");
  EXPECT_EQ(s.cell({2, 2}).text, "inruns");
  EXPECT_EQ(s.cell({2, 3}).text, "sharedx");
  EXPECT_EQ(s.cell({3, 1}).kind, CellKind::boolean);
  EXPECT_EQ(s.cell({3, 1}).number, 1.0);
  EXPECT_EQ(s.cell({3, 2}).number, 0.0);
  EXPECT_EQ(s.cell({3, 3}).kind, CellKind::error);
  EXPECT_EQ(s.cell({3, 3}).text, "#N/A");
  EXPECT_EQ(s.cell({3, 4}).number, 2.0);
  EXPECT_EQ(s.cell({3, 6}).kind, CellKind::empty);  // a formula never calculated
  EXPECT_EQ(s.cell({4, 1}).numberFormat, "mm-dd-yy");
  EXPECT_TRUE(io::isDateFormat(s.cell({4, 1}).numberFormat));
  EXPECT_EQ(s.cell({4, 2}).number, 43861.5);
  EXPECT_EQ(s.cell({4, 2}).numberFormat, "dd/mm/yyyy");
  EXPECT_EQ(s.cell({4, 3}).numberFormat, "#,##0.00");
  EXPECT_FALSE(io::isDateFormat(s.cell({4, 3}).numberFormat));
  EXPECT_EQ(s.cell({4, 4}).kind, CellKind::empty);
  EXPECT_EQ(s.cell({4, 4}).numberFormat, "#,##0.00");
  EXPECT_EQ(s.cell({4, 5}).number, 43861.0);
  EXPECT_TRUE(io::isDateFormat(s.cell({4, 5}).numberFormat));
  EXPECT_EQ(s.cell({5, 1}).number, 1.0);
  EXPECT_EQ(s.cell({5, 2}).number, 2.0);
  EXPECT_EQ(s.cell({5, 5}).number, 5.0);
  EXPECT_EQ(s.cell({5, 6}).number, 6.0);
  EXPECT_EQ(test::cellsOf(s).size(), 19u);
}

TEST(XlsxReader, ConvertsThe1904DateSystem) {
  const std::string styles = "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"15\"/><xf numFmtId=\"20\"/></cellXfs>";
  const std::string data =
      "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>0</v></c><c r=\"B1\" s=\"1\"><v>42399</v></c>"
      "<c r=\"C1\"><v>100</v></c><c r=\"D1\" s=\"2\"><v>0.5</v></c></row>";
  TempDir dir;
  const Workbook book = openBytes(dir, test::xlsxOf(data, "<workbookPr date1904=\"1\"/>", styles));
  EXPECT_TRUE(book.date1904);
  const Sheet& s = book.sheet(0);
  EXPECT_EQ(s.cell({1, 1}).number, 1462.0);   // 1 January 1904
  EXPECT_EQ(s.cell({1, 2}).number, 43861.0);  // 31 January 2020
  EXPECT_EQ(s.cell({1, 3}).number, 100.0);    // not a date: unchanged
  EXPECT_EQ(s.cell({1, 4}).number, 0.5);      // a time of day: unchanged
  const Workbook plain = openBytes(dir, test::xlsxOf(data, "<workbookPr date1904=\"false\"/>", styles), "b.xlsx");
  EXPECT_EQ(plain.sheet(0).cell({1, 2}).number, 42399.0);
}

TEST(XlsxReader, OverlappingColumnRangesFormatEachColumnOnce) {
  const std::string styles = "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"2\"/></cellXfs>";
  // Thousands of ranges over every column: each column takes the first range's format, once.
  std::string cols = "<cols><col min=\"1\" max=\"3\" style=\"1\"/><col min=\"2\" max=\"5\" style=\"2\"/>";
  for (int i = 0; i < 20000; ++i) cols += "<col min=\"1\" max=\"16384\" style=\"2\"/>";
  cols += "</cols>";
  auto parts = test::xlsxParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", "", styles);
  for (auto& [name, content] : parts) {
    if (name == "xl/worksheets/sheet1.xml") content.insert(content.find("<sheetData>"), cols);
  }
  TempDir dir;
  const Workbook book = openBytes(dir, test::zipOf(parts));
  const Sheet& s = book.sheet(0);
  EXPECT_EQ(s.columnFormat(1), "mm-dd-yy");
  EXPECT_EQ(s.columnFormat(3), "mm-dd-yy");
  EXPECT_EQ(s.columnFormat(4), "0.00");
  EXPECT_EQ(s.columnFormat(maxColumns), "0.00");
  EXPECT_EQ(s.cell({1, 1}).numberFormat, "mm-dd-yy");
}

TEST(XlsxReader, BoundsTheTextSharedStringReferencesCopy) {
  // Each reference copies the 64 KiB string: 32 references ask for 2 MiB.
  std::string data = "<row r=\"1\">";
  for (int column = 1; column <= 32; ++column) data += "<c t=\"s\"><v>0</v></c>";
  data += "</row>";
  const std::string bytes = test::xlsxOf(data, "", "", "<si><t>" + std::string(65536, 'x') + "</t></si>");
  const io::ZipReader archive(bytes);
  EXPECT_EQ(io::readXlsx(archive).sheet(0).cell({1, 32}).text.size(), 65536u);
  test::expectFormatProblem([&] { (void)io::readXlsx(archive, {.memoryBytes = 1 << 20}); }, "MB of memory");
}

TEST(XlsxReader, BoundsTheStorageOfCellsFarApart) {
  // One cell in each of 100 columns, 1024 rows apart: a block of storage each.
  std::string data = "<row r=\"1\">";
  for (int k = 1; k <= 100; ++k) {
    data += "<c r=\"";
    data += io::columnLetters(k) + std::to_string(k * 1024) + "\"><v>1</v></c>";
  }
  data += "</row>";
  const std::string bytes = test::xlsxOf(data);
  const io::ZipReader archive(bytes);
  EXPECT_EQ(io::readXlsx(archive).sheet(0).cell({100 * 1024, 100}).number, 1.0);
  test::expectFormatProblem([&] { (void)io::readXlsx(archive, {.memoryBytes = 1 << 20}); }, "MB of memory");
}

TEST(XlsxReader, DetectsTheFormatFromTheContentNotTheName) {
  TempDir dir;
  Workbook workbook;
  workbook.sheet(0).setCell({1, 1}, Cell::ofNumber(9));
  const std::string misnamed = dir.file("really-xlsx.csv");
  saveWorkbookXlsx(workbook, misnamed);
  EXPECT_EQ(openWorkbook(misnamed).sheet(0).cell({1, 1}).number, 9.0);
  const std::string textNamedXlsx = dir.file("really-text.xlsx");
  test::writeBytes(textNamedXlsx, "a;b\n1;2\n");
  EXPECT_EQ(openWorkbook(textNamedXlsx).sheet(0).cell({2, 2}).number, 2.0);
}

TEST(XlsxSave, ReportsSheetNamesXlsxCannotHold) {
  const std::vector<std::pair<std::string, std::string>> bad = {{std::string(32, 'n'), "longer than 31"},
                                                                {"a[b", "'['"},
                                                                {"a]b", "']'"},
                                                                {"a:b", "':'"},
                                                                {"a*b", "'*'"},
                                                                {"a?b", "'?'"},
                                                                {"a/b", "'/'"},
                                                                {"a\\b", "'\\'"},
                                                                {"History", "reserved"},
                                                                {"history", "reserved"},
                                                                {"'quoted'", "apostrophe"},
                                                                {"\x89", "not UTF-8"}};
  TempDir dir;
  for (const auto& [name, fragment] : bad) {
    SCOPED_TRACE(name);
    Workbook workbook;
    workbook.sheet(0).rename(name);
    try {
      saveWorkbookXlsx(workbook, dir.file("bad.xlsx"));
      ADD_FAILURE() << "saved";
    } catch (const WorkbookFileError& e) {
      EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("bad.xlsx"), std::string::npos) << e.what();
    }
  }
  Workbook twins;
  twins.appendSheet("Data");
  twins.sheet(0).rename("DATA");
  EXPECT_THROW(saveWorkbookXlsx(twins, dir.file("bad.xlsx")), WorkbookFileError);
  Workbook fine;
  fine.sheet(0).rename(std::string(31, 'n'));
  EXPECT_NO_THROW(saveWorkbookXlsx(fine, dir.file("fine.xlsx")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("bad.xlsx")));
}

TEST(XlsxSave, AFailedSaveKeepsThePreviousFile) {
  TempDir dir;
  const std::string path = dir.file("kept.xlsx");
  Workbook good;
  good.sheet(0).setCell({1, 1}, Cell::ofNumber(1));
  saveWorkbookXlsx(good, path);
  const std::string before = test::readBytes(path);
  Workbook bad;
  bad.sheet(0).rename("no/slash");
  EXPECT_THROW(saveWorkbookXlsx(bad, path), WorkbookFileError);
  EXPECT_EQ(test::readBytes(path), before);

  // The target cannot be replaced: a folder stands in its place.
  const std::string folder = dir.file("taken.xlsx");
  std::filesystem::create_directory(folder);
  test::writeBytes(folder + "/inside", "x");
  EXPECT_THROW(saveWorkbookXlsx(good, folder), WorkbookFileError);
  EXPECT_EQ(test::readBytes(folder + "/inside"), "x");
  EXPECT_THROW(saveWorkbookXlsx(good, dir.file("missing/folder.xlsx")), WorkbookFileError);

  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"kept.xlsx", "taken.xlsx"}));  // no temporary file left behind
  EXPECT_EQ(openWorkbook(path).sheet(0).cell({1, 1}).number, 1.0);
}

TEST(XlsxSave, KeepsTheFilesPermissionsAndSavesThroughLinks) {
  TempDir dir;
  const std::string path = dir.file("private.xlsx");
  Workbook workbook;
  saveWorkbookXlsx(workbook, path);
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  workbook.sheet(0).setCell({1, 1}, Cell::ofNumber(5));
  saveWorkbookXlsx(workbook, path);
  EXPECT_EQ(std::filesystem::status(path).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const std::string link = dir.file("link.xlsx");
  std::filesystem::create_symlink(path, link);
  workbook.sheet(0).setCell({1, 1}, Cell::ofNumber(6));
  saveWorkbookXlsx(workbook, link);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(openWorkbook(path).sheet(0).cell({1, 1}).number, 6.0);
}

TEST(SampleWorkbook, TheBundledAirlineWorkbookOpensWithItsDates) {
  const Workbook book = openWorkbook(ORLENTA_SAMPLES "/airline-passengers.xlsx");
  ASSERT_EQ(book.sheetCount(), 1u);
  const Sheet& s = book.sheet(0);
  EXPECT_EQ(s.cell({1, 1}).text, "Month");
  EXPECT_EQ(s.cell({2, 1}).number, 17899.0);  // 1949-01-01
  EXPECT_TRUE(io::isDateFormat(s.cell({2, 1}).numberFormat));
  EXPECT_TRUE(io::hasDateParts(s.cell({2, 1}).numberFormat));
  EXPECT_EQ(s.cell({145, 1}).number, 22251.0);  // 1960-12-01
  EXPECT_EQ(s.cell({145, 2}).number, 432.0);
  // The bundled workbook is what the converter makes of the CSV series.
  const Workbook fromCsv = openWorkbook(ORLENTA_TEST_DATA "/airline-passengers.csv");
  EXPECT_EQ(test::cellsOf(s), test::cellsOf(fromCsv.sheet(0)));
}

}  // namespace
}  // namespace orlenta::sheet

namespace orlenta::sheet {
namespace {

TEST(XlsxContentNotKept, NamesWhatSavingTheModelWouldLose) {
  const std::string cell = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
  struct Case {
    std::string data;
    std::string styles;
    std::vector<std::string> notKept;
  };
  const std::vector<Case> cases = {
      {cell, "", {}},
      {cell, "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>", {}},
      {"<row r=\"1\"><c r=\"A1\"><f>1+1</f><v>2</v></c></row>", "", {"formulas"}},
      {"<row r=\"1\"><c r=\"A1\"><x:f>1+1</x:f><v>2</v></c></row>", "", {"formulas"}},
      {cell, "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"0\" fontId=\"1\"/></cellXfs>", {"cell styles"}},
      {cell,
       "<cellXfs count=\"1\"><xf numFmtId=\"0\"><alignment horizontal=\"center\"/></xf></cellXfs>",
       {"cell styles"}},
  };
  for (const Case& c : cases) {
    const std::string bytes = test::xlsxOf(c.data, "", c.styles);
    const io::ZipReader archive(bytes);
    EXPECT_EQ(io::xlsxContentNotKept(archive), c.notKept) << c.data << c.styles;
  }
  // Merged cells sit after the sheet data; charts show in the content types.
  auto parts = test::xlsxParts(cell);
  parts[4].second = "<worksheet xmlns=\"" + std::string(test::mainNs) + "\"><sheetData>" + cell +
                    "</sheetData><mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells></worksheet>";
  parts[0].second =
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Override "
      "PartName=\"/xl/drawings/drawing1.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.drawing+xml\"/>"
      "</Types>";
  const std::string bytes = test::zipOf(parts);
  EXPECT_EQ(io::xlsxContentNotKept(io::ZipReader(bytes)),
            (std::vector<std::string>{"charts or pictures", "merged cells"}));
}

TEST(XlsxContentNotKept, OwnFilesAndTheSamplesLoseNothing) {
  test::TempDir dir;
  Workbook book;
  book.activeSheet().setCell({1, 1}, Cell::ofNumber(36906, "yyyy-mm-dd"));
  book.activeSheet().setCell({1, 2}, Cell::ofText("x"));
  saveWorkbookXlsx(book, dir.file("own.xlsx"));
  for (const std::string& path : {dir.file("own.xlsx"), std::string(ORLENTA_SAMPLES) + "/airline-passengers.xlsx"}) {
    const OpenedWorkbook opened = openWorkbookFile(path);
    EXPECT_EQ(opened.kind, WorkbookFileKind::xlsx);
    EXPECT_TRUE(opened.notKept.empty()) << path;
  }
  EXPECT_EQ(openWorkbookFile(std::string(ORLENTA_SAMPLES) + "/airline-passengers.csv").kind, WorkbookFileKind::csv);
}

}  // namespace
}  // namespace orlenta::sheet
