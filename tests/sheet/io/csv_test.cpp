// CSV reading: dialects, field types, names, encodings and limits.
#include <gtest/gtest.h>

#include "sheet/io/csv_reader.hpp"
#include "sheet/io/format_problem.hpp"
#include "sheet/io/number_formats.hpp"
#include "sheet/io/workbook_file.hpp"
#include "tests/sheet/io/io_test_support.hpp"

namespace orlenta::sheet {
namespace {

using test::TempDir;

struct Expect {
  CellRef at;
  Cell cell;
};

struct DialectCase {
  const char* name;
  std::string content;
  std::vector<Expect> cells;
  std::size_t storedCells;
};

Cell text(const char* t) { return Cell::ofText(t); }
Cell number(double v) { return Cell::ofNumber(v); }
Cell date(double serial, const char* format = "yyyy-mm-dd") { return Cell::ofNumber(serial, format); }

TEST(CsvReader, ReadsEveryDialect) {
  const std::vector<DialectCase> cases = {
      {"comma, LF, header",
       "Month,Passengers\n1949-01-01,112\n1949-02-01,118\n",
       {{{1, 1}, text("Month")}, {{2, 1}, date(17899)}, {{2, 2}, number(112)}, {{3, 1}, date(17930)}},
       6},
      {"semicolon, CRLF, decimal comma",
       "Date;Close\r\n2020-01-31;1234,5\r\n2020-02-03;-0,25\r\n",
       {{{1, 2}, text("Close")}, {{2, 2}, number(1234.5)}, {{3, 2}, number(-0.25)}, {{3, 1}, date(43864)}},
       6},
      {"tab, no header, no final newline",
       "1\t2.5\n3\t4e-3",
       {{{1, 1}, number(1)}, {{1, 2}, number(2.5)}, {{2, 2}, number(0.004)}},
       4},
      {"quotes with doubled quotes, separators and newlines",
       "name,note\n\"Smith, J\",\"said \"\"hi\"\"\nthen left\"\n\"42\",x\n",
       {{{2, 1}, text("Smith, J")},
        {{2, 2}, text("said \"hi\"\nthen left")},
        {{3, 1}, number(42)},
        {{3, 2}, text("x")}},
       6},
      {"byte-order mark and lone CR endings",
       "\xEF\xBB\xBFx,y\r1,2\r",
       {{{1, 1}, text("x")}, {{2, 1}, number(1)}, {{2, 2}, number(2)}},
       4},
      {"empty fields and blank lines",
       "a,,c\n\n,5\n",
       {{{1, 1}, text("a")}, {{1, 3}, text("c")}, {{3, 2}, number(5)}},
       3},
      {"strict numbers",
       "12abc,+5, 7 ,nan,inf,0x10,1e999,.5,-0\n",
       {{{1, 1}, text("12abc")},
        {{1, 2}, number(5)},
        {{1, 3}, number(7)},
        {{1, 4}, text("nan")},
        {{1, 5}, text("inf")},
        {{1, 6}, text("0x10")},
        {{1, 7}, text("1e999")},
        {{1, 8}, number(0.5)},
        {{1, 9}, number(-0.0)}},
       9},
      {"dates with times, dates before 1900 and invalid dates",
       "2021-03-04T06:00,2021-03-04 12:00:30,2021-02-30,1899-12-31,2021-1-5,1871-01-01\n",
       {{{1, 1}, date(44259.25, "yyyy-mm-dd hh:mm")},
        {{1, 2}, date(44259.0 + (12 * 3600.0 + 30.0) / 86400.0, "yyyy-mm-dd hh:mm:ss")},
        {{1, 3}, text("2021-02-30")},
        {{1, 4}, date(1.0)},
        {{1, 5}, text("2021-1-5")},
        {{1, 6}, date(-10590.0)}},  // serials count back from 30 December 1899
       6},
      {"separator named on the first line", "sep=;\r\na,b;c\r\n", {{{1, 1}, text("a,b")}, {{1, 2}, text("c")}}, 2},
      {"one column", "Close\n1628.75\n1613.63\n", {{{2, 1}, number(1628.75)}, {{3, 1}, number(1613.63)}}, 3},
  };
  for (const DialectCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Workbook workbook = io::readCsv(c.content, "Data");
    ASSERT_EQ(workbook.sheetCount(), 1u);
    const Sheet& sheet = workbook.sheet(0);
    EXPECT_EQ(sheet.name(), "Data");
    EXPECT_EQ(test::cellsOf(sheet).size(), c.storedCells);
    for (const Expect& e : c.cells) {
      SCOPED_TRACE(std::to_string(e.at.row) + "," + std::to_string(e.at.column));
      const Cell got = sheet.cell(e.at);
      EXPECT_EQ(got.kind, e.cell.kind);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(got.number), std::bit_cast<std::uint64_t>(e.cell.number));
      EXPECT_EQ(got.text, e.cell.text);
      EXPECT_EQ(got.numberFormat, e.cell.numberFormat);
    }
  }
}

TEST(CsvReader, DetectsTheSeparatorFromTheFirstLines) {
  EXPECT_EQ(io::detectSeparator("a,b\n1,2\n"), ',');
  EXPECT_EQ(io::detectSeparator("a;b\n1,5;2,5\n"), ';');
  EXPECT_EQ(io::detectSeparator("a\tb\n1,5\t2\n"), '\t');
  EXPECT_EQ(io::detectSeparator("\"x;y\",b\n\"1;2\",3\n"), ',');
  EXPECT_EQ(io::detectSeparator("single\n1\n"), ',');
}

TEST(CsvReader, DecodesSingleByteAndUtf16Text) {
  const Workbook latin = io::readCsv(
      "Stra\xDF"
      "e;\x80\n",
      "S");
  EXPECT_EQ(latin.sheet(0).cell({1, 1}).text,
            "Stra\xC3\x9F"
            "e");
  EXPECT_EQ(latin.sheet(0).cell({1, 2}).text, "\xE2\x82\xAC");
  const std::string utf16 = std::string("\xFF\xFE", 2) + std::string(
                                                             "a\0\t\0"
                                                             "1\0\n\0",
                                                             8);
  const Workbook wide = io::readCsv(utf16, "S");
  EXPECT_EQ(wide.sheet(0).cell({1, 1}).text, "a");
  EXPECT_EQ(wide.sheet(0).cell({1, 2}).number, 1.0);
}

TEST(CsvReader, ReportsBrokenText) {
  EXPECT_THROW((void)io::readCsv("a,\"never closed\n1,2\n", "S"), io::FormatProblem);
  std::string wide = "1";
  for (int i = 0; i < maxColumns; ++i) wide += ",1";
  EXPECT_THROW((void)io::readCsv(wide, "S"), io::FormatProblem);
  std::string tall(static_cast<std::size_t>(maxRows), '\n');
  EXPECT_THROW((void)io::readCsv(tall + "x", "S"), io::FormatProblem);
  EXPECT_NO_THROW((void)io::readCsv(tall, "S"));  // blank lines beyond the end hold nothing
  EXPECT_THROW((void)io::readCsv(std::string("a,b\n\0\x01", 6), "S"), io::FormatProblem);
}

TEST(CsvReader, TakesTheMemoryOfCellsFarApartFromItsBudgetFirst) {
  // One cell in each of 64 columns of each of two blocks of rows: 128 blocks of storage.
  std::string line;
  for (int column = 0; column < 64; ++column) line += "1,";
  const std::string text = line + "\n" + std::string(1024, '\n') + line + "\n";
  EXPECT_EQ(io::readCsv(text, "S").sheet(0).cell({1026, 64}).number, 1.0);
  test::expectFormatProblem([&] { (void)io::readCsv(text, "S", {.memoryBytes = 1 << 20}); }, "1 MB of memory");
  // The limit grows with a file's size beyond the base.
  EXPECT_EQ(io::limitsForFile(1000).memoryBytes, io::ExpansionLimits{}.memoryBytes);
  EXPECT_EQ(io::limitsForFile(std::size_t{100} << 20).memoryBytes, std::size_t{6400} << 20);
}

TEST(CsvFile, NamesTheSheetAfterTheFileAndFindsTheAirlineDates) {
  TempDir dir;
  const std::string odd = dir.file("prices: [2024] * final?.csv");
  test::writeBytes(odd, "1\n");
  EXPECT_EQ(openWorkbook(odd).sheet(0).name(), "prices_ _2024_ _ final_");
  const std::string longName = dir.file(std::string(40, 'x') + ".txt");
  test::writeBytes(longName, "1\n");
  EXPECT_EQ(openWorkbook(longName).sheet(0).name(), std::string(31, 'x'));
  // A file name in a single-byte encoding is read like such file content, and the sheet saves.
  const std::string legacy = dir.file("caf\xE9 \x80.csv");
  test::writeBytes(legacy, "1\n");
  const Workbook named = openWorkbook(legacy);
  EXPECT_EQ(named.sheet(0).name(), "caf\u00E9 \u20AC");
  EXPECT_NO_THROW(saveWorkbookXlsx(named, dir.file("legacy.xlsx")));
  EXPECT_EQ(openWorkbook(dir.file("legacy.xlsx")).sheet(0).name(), "caf\u00E9 \u20AC");

  const Workbook airline = openWorkbook(ORLENTA_TEST_DATA "/airline-passengers.csv");
  const Sheet& sheet = airline.sheet(0);
  EXPECT_EQ(sheet.name(), "airline-passengers");
  EXPECT_EQ(sheet.usedRange()->bottomRight.row, 145);
  EXPECT_EQ(sheet.cell({1, 2}).text, "Passengers");
  EXPECT_EQ(sheet.cell({2, 1}).number, 17899.0);  // 1949-01-01
  EXPECT_TRUE(io::isDateFormat(sheet.cell({2, 1}).numberFormat));
  EXPECT_EQ(sheet.cell({2, 2}).number, 112.0);
}

}  // namespace
}  // namespace orlenta::sheet
