// The export target's checks on names and on files the tests need not create.
#include "cli/export_target.hpp"

#include <gtest/gtest.h>

namespace orlenta::cli {
namespace {

TEST(ExportTarget, NameNeedsTheXlsxExtension) {
  for (const char* good : {"out.xlsx", "dir/out.XLSX", "a.b.Xlsx"}) EXPECT_FALSE(exportNameProblem(good)) << good;
  for (const char* bad : {"out.csv", "out", ".xlsx", "out.xlsx/", "out.xlsx.bak", "out.xls"})
    EXPECT_TRUE(exportNameProblem(bad)) << bad;
}

TEST(ExportTarget, DevicesAndFoldersAreNeverReplaced) {
  EXPECT_EQ(exportTargetProblem("in.csv", "/dev/null"),
            "--export '/dev/null': it exists and is a device; only a "
            "regular file is replaced");
  EXPECT_TRUE(exportTargetProblem("in.csv", "/"));
  EXPECT_FALSE(exportTargetProblem("in.csv", "/no/such/folder/out.xlsx"));
}

}  // namespace
}  // namespace orlenta::cli
