// Helpers of the workbook file tests: a temporary folder, files, built archives, cell listings.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "sheet/io/format_problem.hpp"
#include "sheet/io/zip_archive.hpp"
#include "sheet/workbook.hpp"
#include "tests/file_bytes.hpp"
#include "tests/temp_dir.hpp"

namespace orlenta::sheet::test {

using test_support::TempDir;

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

using test_support::readBytes;

// The bytes of a zip archive holding these parts.
inline std::string zipOf(const std::vector<std::pair<std::string, std::string>>& parts) {
  io::ZipWriter zip;
  for (const auto& [name, content] : parts) zip.add(name, content);
  return zip.finish();
}

inline const char* const mainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline const char* const relNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The parts of a minimal XLSX archive with one worksheet holding sheetData, and optional styles and strings.
inline std::vector<std::pair<std::string, std::string>> xlsxParts(const std::string& sheetData,
                                                                  const std::string& workbookPr = "",
                                                                  const std::string& styles = "",
                                                                  const std::string& sharedStrings = "") {
  std::string rels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" +
      std::string(relNs) + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
  if (!styles.empty())
    rels += "<Relationship Id=\"rId2\" Type=\"" + std::string(relNs) + "/styles\" Target=\"styles.xml\"/>";
  if (!sharedStrings.empty())
    rels +=
        "<Relationship Id=\"rId3\" Type=\"" + std::string(relNs) + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
  rels += "</Relationships>";
  std::vector<std::pair<std::string, std::string>> parts = {
      {"[Content_Types].xml", "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
      {"_rels/.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" +
           std::string(relNs) + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", "<workbook xmlns=\"" + std::string(mainNs) + "\" xmlns:r=\"" + relNs + "\">" + workbookPr +
                              "<sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels", rels},
      {"xl/worksheets/sheet1.xml",
       "<worksheet xmlns=\"" + std::string(mainNs) + "\"><sheetData>" + sheetData + "</sheetData></worksheet>"}};
  if (!styles.empty())
    parts.emplace_back("xl/styles.xml",
                       "<styleSheet xmlns=\"" + std::string(mainNs) + "\">" + styles + "</styleSheet>");
  if (!sharedStrings.empty())
    parts.emplace_back("xl/sharedStrings.xml",
                       "<sst xmlns=\"" + std::string(mainNs) + "\">" + sharedStrings + "</sst>");
  return parts;
}

inline std::string xlsxOf(const std::string& sheetData, const std::string& workbookPr = "",
                          const std::string& styles = "", const std::string& sharedStrings = "") {
  return zipOf(xlsxParts(sheetData, workbookPr, styles, sharedStrings));
}

// One stored cell, comparable bit for bit.
using CellRow = std::tuple<std::int32_t, std::int32_t, CellKind, std::uint64_t, std::string, std::string>;

inline std::vector<CellRow> cellsOf(const Sheet& sheet) {
  std::vector<CellRow> rows;
  sheet.forEachCell([&](CellRef at, const Cell& c) {
    rows.emplace_back(at.row, at.column, c.kind, std::bit_cast<std::uint64_t>(c.number), c.text, c.numberFormat);
  });
  return rows;
}

// Expects read() to fail with a FormatProblem whose message holds the fragment.
template <typename Read>
void expectFormatProblem(const Read& read, const std::string& fragment) {
  try {
    read();
    ADD_FAILURE() << "read without a problem";
  } catch (const io::FormatProblem& e) {
    EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
  }
}

}  // namespace orlenta::sheet::test
