// Telling date formats apart, built-in format ids, sheet names.
#include "sheet/io/number_formats.hpp"

#include <gtest/gtest.h>

#include "sheet/io/cell_reference.hpp"
#include "sheet/io/sheet_names.hpp"

namespace orlenta::sheet::io {
namespace {

TEST(NumberFormats, TellsDatesAndTimesFromNumbers) {
  struct Case {
    const char* format;
    bool date;
    bool dateParts;
  };
  const Case cases[] = {
      {"yyyy-mm-dd", true, true},
      {"mm/dd/yy", true, true},
      {"d-mmm", true, true},
      {"mmm-yy", true, true},
      {"m/d/yy h:mm", true, true},
      {"[$-409]d-mmm-yy;@", true, true},
      {"h:mm", true, false},
      {"mm:ss", true, false},
      {"[h]:mm:ss", true, false},
      {"h:mm AM/PM", true, false},
      {"", false, false},
      {"General", false, false},
      {"0.0000", false, false},
      {"#####", false, false},
      {"0.00E+00", false, false},
      {"[Red]#,##0.00", false, false},
      {"\"days\" 0", false, false},
      {"0\\d", false, false},
      {"#,##0 [$EUR]", false, false},
      {"_(* #,##0_)", false, false},
      {"@", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isDateFormat(c.format), c.date) << c.format;
    EXPECT_EQ(hasDateParts(c.format), c.dateParts) << c.format;
  }
}

TEST(NumberFormats, BuiltInIdsKeepTheirDatesAsDates) {
  for (int id : {14, 15, 16, 17, 22, 27, 30, 36, 50, 57}) EXPECT_TRUE(hasDateParts(builtinNumberFormat(id))) << id;
  for (int id : {18, 19, 20, 21, 45, 46, 47}) {
    EXPECT_TRUE(isDateFormat(builtinNumberFormat(id))) << id;
    EXPECT_FALSE(hasDateParts(builtinNumberFormat(id))) << id;
  }
  for (int id : {0, 1, 2, 3, 4, 9, 10, 11, 37, 44, 48, 49, 200})
    EXPECT_FALSE(isDateFormat(builtinNumberFormat(id))) << id;
  EXPECT_EQ(builtinNumberFormat(0), "");
  EXPECT_EQ(builtinNumberFormat(2), "0.00");
}

TEST(CellReferences, ReadAndWriteColumnLetters) {
  EXPECT_EQ(columnLetters(1), "A");
  EXPECT_EQ(columnLetters(26), "Z");
  EXPECT_EQ(columnLetters(27), "AA");
  EXPECT_EQ(columnLetters(16384), "XFD");
  const auto far = parseCellReference("XFE1048577");
  ASSERT_TRUE(far);
  EXPECT_EQ(far->column, 16385);
  EXPECT_EQ(far->row, 1048577);
  for (const char* bad : {"", "A", "12", "A0", "A1B", "$A$1"}) EXPECT_FALSE(parseCellReference(bad)) << bad;
}

TEST(SheetNames, SanitisesFileStems) {
  EXPECT_EQ(sanitizeSheetName("a/b\\c?d*e[f]g:h"), "a_b_c_d_e_f_g_h");
  EXPECT_EQ(sanitizeSheetName(""), "Sheet1");
  EXPECT_EQ(sanitizeSheetName("'x'"), "x");
  EXPECT_EQ(sanitizeSheetName("History"), "History_");
  EXPECT_EQ(sanitizeSheetName(
                std::string(20, 'a') +
                "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"),
            std::string(20, 'a') +
                "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
  EXPECT_FALSE(sheetNameProblem(sanitizeSheetName("any: name / at all?")));
}

}  // namespace
}  // namespace orlenta::sheet::io
