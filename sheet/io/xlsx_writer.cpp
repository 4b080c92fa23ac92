#include "sheet/io/xlsx_writer.hpp"

#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

#include "sheet/io/cell_reference.hpp"
#include "sheet/io/format_problem.hpp"
#include "sheet/io/sheet_names.hpp"
#include "sheet/io/xml_text.hpp"
#include "sheet/io/zip_archive.hpp"

namespace orlenta::sheet::io {
namespace {

constexpr std::string_view xmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view mainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view relationshipNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view packageRelationshipNamespace =
    "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr int firstCustomFormatId = 164;

void appendNumber(std::string& out, double value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, end);
}

void appendInteger(std::string& out, long long value) {
  char buffer[24];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, end);
}

bool isGeneral(const std::string& format) {
  return format.empty() || format == "General" || format == "general" || format == "GENERAL";
}

// Cell styles: one per distinct number format, style 0 being General.
class StyleTable {
 public:
  int styleOf(const std::string& format) {
    if (isGeneral(format)) return 0;
    const auto [it, added] = styles_.try_emplace(format, static_cast<int>(formats_.size()) + 1);
    if (added) formats_.push_back(format);
    return it->second;
  }

  [[nodiscard]] std::string xml() const {
    std::string out(xmlHeader);
    out += "<styleSheet xmlns=\"";
    out += mainNamespace;
    out += "\">";
    if (!formats_.empty()) {
      out += "<numFmts count=\"" + std::to_string(formats_.size()) + "\">";
      for (std::size_t i = 0; i < formats_.size(); ++i) {
        out += "<numFmt numFmtId=\"" + std::to_string(firstCustomFormatId + static_cast<int>(i)) + "\" formatCode=";
        appendXmlAttribute(out, formats_[i]);
        out += "/>";
      }
      out += "</numFmts>";
    }
    out +=
        "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
        "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
    out += "<cellXfs count=\"" + std::to_string(formats_.size() + 1) + "\">";
    out += "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
    for (std::size_t i = 0; i < formats_.size(); ++i) {
      out += "<xf numFmtId=\"" + std::to_string(firstCustomFormatId + static_cast<int>(i)) +
             "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
    }
    out +=
        "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
        "</styleSheet>";
    return out;
  }

 private:
  std::unordered_map<std::string, int> styles_;
  std::vector<std::string> formats_;
};

class SharedStrings {
 public:
  std::size_t indexOf(const std::string& text) {
    ++uses_;
    const auto [it, added] = indices_.try_emplace(text, texts_.size());
    if (added) texts_.push_back(&it->first);
    return it->second;
  }

  [[nodiscard]] std::string xml() const {
    std::string out(xmlHeader);
    out += "<sst xmlns=\"";
    out += mainNamespace;
    out += "\" count=\"" + std::to_string(uses_) + "\" uniqueCount=\"" + std::to_string(texts_.size()) + "\">";
    for (const std::string* text : texts_) {
      out += "<si><t xml:space=\"preserve\">";
      appendXmlText(out, *text);
      out += "</t></si>";
    }
    out += "</sst>";
    return out;
  }

 private:
  std::unordered_map<std::string, std::size_t> indices_;
  std::vector<const std::string*> texts_;  // point into indices_' keys, which never move
  std::size_t uses_ = 0;
};

void appendColumns(std::string& out, const Sheet& sheet, StyleTable& styles) {
  // Runs of neighbouring columns with the same style become one <col>.
  std::vector<std::pair<std::int32_t, int>> styled;
  for (const auto& [column, format] : sheet.columnFormats()) {
    const int style = styles.styleOf(format);
    if (style != 0 && column >= 1 && column <= maxColumns) styled.emplace_back(column, style);
  }
  if (styled.empty()) return;
  out += "<cols>";
  for (std::size_t i = 0; i < styled.size();) {
    std::size_t j = i;
    while (j + 1 < styled.size() && styled[j + 1].first == styled[j].first + 1 &&
           styled[j + 1].second == styled[i].second)
      ++j;
    out += "<col min=\"" + std::to_string(styled[i].first) + "\" max=\"" + std::to_string(styled[j].first) +
           "\" width=\"9.140625\" style=\"" + std::to_string(styled[i].second) + "\"/>";
    i = j + 1;
  }
  out += "</cols>";
}

std::string worksheetXml(const Sheet& sheet, bool active, StyleTable& styles, SharedStrings& strings) {
  std::string out(xmlHeader);
  out += "<worksheet xmlns=\"";
  out += mainNamespace;
  out += "\" xmlns:r=\"";
  out += relationshipNamespace;
  out += "\">";
  if (const auto used = sheet.usedRange()) {
    out += "<dimension ref=\"" + columnLetters(used->topLeft.column) + std::to_string(used->topLeft.row) + ":" +
           columnLetters(used->bottomRight.column) + std::to_string(used->bottomRight.row) + "\"/>";
  }
  out += active ? "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
                : "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>";
  out += "<sheetFormatPr defaultRowHeight=\"15\"/>";
  appendColumns(out, sheet, styles);
  out += "<sheetData>";
  std::int32_t openRow = 0;
  sheet.forEachCell([&](CellRef at, const Cell& cell) {
    if (at.row < 1 || at.row > maxRows || at.column < 1 || at.column > maxColumns)
      throw FormatProblem("sheet '" + sheet.name() + "' holds a cell beyond the rows and columns XLSX can hold");
    if (at.row != openRow) {
      if (openRow != 0) out += "</row>";
      out += "<row r=\"";
      appendInteger(out, at.row);
      out += "\">";
      openRow = at.row;
    }
    out += "<c r=\"";
    out += columnLetters(at.column);
    appendInteger(out, at.row);
    out += '"';
    const int style = styles.styleOf(cell.numberFormat);
    if (style != 0) {
      out += " s=\"";
      appendInteger(out, style);
      out += '"';
    }
    switch (cell.kind) {
      case CellKind::empty:
        out += "/>";
        return;
      case CellKind::number:
        if (std::isfinite(cell.number)) {
          out += "><v>";
          appendNumber(out, cell.number);
        } else {
          out += " t=\"e\"><v>#NUM!";
        }
        break;
      case CellKind::text:
        out += " t=\"s\"><v>";
        appendInteger(out, static_cast<long long>(strings.indexOf(cell.text)));
        break;
      case CellKind::boolean:
        out += cell.number != 0.0 ? " t=\"b\"><v>1" : " t=\"b\"><v>0";
        break;
      case CellKind::error:
        out += " t=\"e\"><v>";
        appendXmlText(out, cell.text);
        break;
    }
    out += "</v></c>";
  });
  if (openRow != 0) out += "</row>";
  out += "</sheetData></worksheet>";
  return out;
}

std::string workbookXml(const Workbook& workbook) {
  std::string out(xmlHeader);
  out += "<workbook xmlns=\"";
  out += mainNamespace;
  out += "\" xmlns:r=\"";
  out += relationshipNamespace;
  out += "\"><workbookPr/><bookViews><workbookView activeTab=\"" + std::to_string(workbook.activeSheetIndex()) +
         "\"/></bookViews><sheets>";
  for (std::size_t i = 0; i < workbook.sheetCount(); ++i) {
    out += "<sheet name=";
    appendXmlAttribute(out, workbook.sheet(i).name());
    out += " sheetId=\"" + std::to_string(i + 1) + "\" r:id=\"rId" + std::to_string(i + 1) + "\"/>";
  }
  out += "</sheets></workbook>";
  return out;
}

std::string workbookRelationshipsXml(std::size_t sheetCount) {
  std::string out(xmlHeader);
  out += "<Relationships xmlns=\"";
  out += packageRelationshipNamespace;
  out += "\">";
  const std::string type = std::string(relationshipNamespace) + "/";
  for (std::size_t i = 1; i <= sheetCount; ++i) {
    out += "<Relationship Id=\"rId" + std::to_string(i) + "\" Type=\"" + type +
           "worksheet\" Target=\"worksheets/sheet" + std::to_string(i) + ".xml\"/>";
  }
  out += "<Relationship Id=\"rId" + std::to_string(sheetCount + 1) + "\" Type=\"" + type +
         "styles\" Target=\"styles.xml\"/>";
  out += "<Relationship Id=\"rId" + std::to_string(sheetCount + 2) + "\" Type=\"" + type +
         "sharedStrings\" Target=\"sharedStrings.xml\"/>";
  out += "</Relationships>";
  return out;
}

std::string contentTypesXml(std::size_t sheetCount) {
  std::string out(xmlHeader);
  out +=
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
  for (std::size_t i = 1; i <= sheetCount; ++i) {
    out += "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(i) +
           ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
  }
  out +=
      "<Override PartName=\"/xl/styles.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
      "<Override PartName=\"/xl/sharedStrings.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
      "</Types>";
  return out;
}

std::string rootRelationshipsXml() {
  std::string out(xmlHeader);
  out += "<Relationships xmlns=\"";
  out += packageRelationshipNamespace;
  out += "\"><Relationship Id=\"rId1\" Type=\"";
  out += relationshipNamespace;
  out += "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
  return out;
}

}  // namespace

std::string writeXlsx(const Workbook& workbook) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < workbook.sheetCount(); ++i) names.push_back(workbook.sheet(i).name());
  if (names.empty()) throw FormatProblem("the workbook has no sheet to save");
  if (auto problem = sheetNamesProblem(names)) throw FormatProblem(*problem);

  StyleTable styles;
  SharedStrings strings;
  std::vector<std::string> sheets;
  for (std::size_t i = 0; i < workbook.sheetCount(); ++i)
    sheets.push_back(worksheetXml(workbook.sheet(i), i == workbook.activeSheetIndex(), styles, strings));

  ZipWriter zip;
  zip.add("[Content_Types].xml", contentTypesXml(sheets.size()));
  zip.add("_rels/.rels", rootRelationshipsXml());
  zip.add("xl/workbook.xml", workbookXml(workbook));
  zip.add("xl/_rels/workbook.xml.rels", workbookRelationshipsXml(sheets.size()));
  zip.add("xl/styles.xml", styles.xml());
  zip.add("xl/sharedStrings.xml", strings.xml());
  for (std::size_t i = 0; i < sheets.size(); ++i)
    zip.add("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", std::move(sheets[i]));
  return zip.finish();
}

}  // namespace orlenta::sheet::io
