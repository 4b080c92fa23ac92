#include "sheet/io/xlsx_reader.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "sheet/io/budgeted_part.hpp"
#include "sheet/io/cell_reference.hpp"
#include "sheet/io/date_serial.hpp"
#include "sheet/io/expansion_budget.hpp"
#include "sheet/io/format_problem.hpp"
#include "sheet/io/number_formats.hpp"
#include "sheet/io/sheet_names.hpp"
#include "sheet/io/xml_text.hpp"

namespace orlenta::sheet::io {
namespace {

struct Relationship {
  std::string type;
  std::string target;  // part name inside the archive
};

// "xl/workbook.xml" -> "xl/".
std::string folderOf(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string::npos ? std::string{} : part.substr(0, slash + 1);
}

// Resolves a relationship target against the folder of its source part.
std::string resolveTarget(const std::string& folder, const std::string& target) {
  std::string joined = !target.empty() && target.front() == '/' ? target.substr(1) : folder + target;
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= joined.size()) {
    const std::size_t slash = joined.find('/', start);
    const std::string segment = joined.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::string out;
  for (const auto& s : segments) out += (out.empty() ? "" : "/") + s;
  return out;
}

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The relationships of a part, by id; a part without relationships has none.
std::map<std::string, Relationship> readRelationships(const ZipReader& archive, const std::string& part,
                                                      ExpansionBudget& budget) {
  const std::string folder = folderOf(part);
  const std::string relsName = folder + "_rels/" + part.substr(folder.size()) + ".rels";
  std::map<std::string, Relationship> relationships;
  if (!archive.has(relsName)) return relationships;
  const BudgetedPart rels(archive, relsName, budget);
  for (pugi::xml_node r : child(rels.document(), "Relationships").children()) {
    if (localName(r) != "Relationship") continue;
    if (std::string_view(attribute(r, "TargetMode").value()) == "External") continue;
    relationships[attribute(r, "Id").value()] =
        Relationship{attribute(r, "Type").value(), resolveTarget(folder, attribute(r, "Target").value())};
  }
  return relationships;
}

// The first relationship whose type ends with the given name ("/styles").
const Relationship* relationshipOfType(const std::map<std::string, Relationship>& relationships,
                                       std::string_view typeTail) {
  for (const auto& [id, r] : relationships)
    if (endsWith(r.type, typeTail)) return &r;
  return nullptr;
}

std::string workbookPartName(const ZipReader& archive, ExpansionBudget& budget) {
  const auto root = readRelationships(archive, "", budget);
  if (const Relationship* office = relationshipOfType(root, "/officeDocument")) return office->target;
  return "xl/workbook.xml";
}

// The text of a string item: a plain <t>, or the runs' <t> joined; phonetic runs skipped.
std::string stringItemText(const pugi::xml_node& item) {
  std::string text;
  for (pugi::xml_node part = item.first_child(); part; part = part.next_sibling()) {
    const std::string_view name = localName(part);
    if (name == "t") {
      text += part.text().get();
    } else if (name == "r") {
      if (pugi::xml_node t = child(part, "t")) text += t.text().get();
    }
  }
  return decodeXmlEscapes(text);
}

std::vector<std::string> readSharedStrings(const ZipReader& archive, const std::string& part, ExpansionBudget& budget) {
  std::vector<std::string> strings;
  const BudgetedPart sst(archive, part, budget);
  for (pugi::xml_node item : child(sst.document(), "sst").children()) {
    if (localName(item) != "si") continue;
    std::string text = stringItemText(item);
    budget.take(textCost(text.size()));
    strings.push_back(std::move(text));
  }
  return strings;
}

// Number format texts of the cell styles, by style index.
std::vector<std::string> readCellFormats(const ZipReader& archive, const std::string& part, ExpansionBudget& budget) {
  const BudgetedPart styles(archive, part, budget);
  const pugi::xml_node styleSheet = child(styles.document(), "styleSheet");
  std::map<int, std::string> custom;
  for (pugi::xml_node f : child(styleSheet, "numFmts").children())
    if (localName(f) == "numFmt") custom[attribute(f, "numFmtId").as_int()] = attribute(f, "formatCode").value();
  std::vector<std::string> formats;
  for (pugi::xml_node xf : child(styleSheet, "cellXfs").children()) {
    if (localName(xf) != "xf") continue;
    const int id = attribute(xf, "numFmtId").as_int();
    const auto found = custom.find(id);
    std::string format = found != custom.end() ? found->second : builtinNumberFormat(id);
    if (format == "General" || format == "general") format.clear();
    budget.take(textCost(format.size()));
    formats.push_back(std::move(format));
  }
  return formats;
}

double numberOf(std::string_view text, const std::string& where) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || text.empty() || !std::isfinite(value))
    throw FormatProblem(where + " holds '" + std::string(text) + "', which is not a finite number");
  return value;
}

struct SheetContext {
  const std::vector<std::string>& sharedStrings;
  const std::vector<std::string>& formats;
  const std::vector<bool>& formatHasDate;
  bool date1904;
  ExpansionBudget& budget;  // every reference to a shared string copies its text
};

std::string cellName(std::int64_t row, std::int64_t column) {
  return "cell " + columnLetters(static_cast<std::int32_t>(column)) + std::to_string(row);
}

void checkPlace(std::int64_t row, std::int64_t column, const std::string& part) {
  if (row < 1 || row > maxRows)
    throw FormatProblem("a cell of part '" + part + "' lies beyond row " + std::to_string(maxRows));
  if (column < 1 || column > maxColumns)
    throw FormatProblem("a cell of part '" + part + "' lies beyond column XFD (" + std::to_string(maxColumns) +
                        " columns)");
}

void readCell(const pugi::xml_node& c, std::int64_t row, std::int64_t column, const SheetContext& context,
              Sheet& sheet) {
  const pugi::xml_attribute styleAttribute = attribute(c, "s");
  std::size_t style = 0;
  if (styleAttribute) style = styleAttribute.as_uint();
  static const std::string general;
  const bool styled = style < context.formats.size();
  const std::string& format = styled ? context.formats[style] : general;
  const std::string_view type = attribute(c, "t").value();
  const pugi::xml_node v = child(c, "v");
  const char* valueText = v.text().get();
  // A formula that was never calculated has no value (some writers leave an empty <v/>). Texts
  // and error values may be empty and are kept.
  const bool hasValue = *valueText != '\0' || child(c, "is");
  Cell cell;
  if (!hasValue && type != "str" && type != "e") {
    cell.numberFormat = format;
  } else if (type.empty() || type == "n") {
    double number = numberOf(valueText, cellName(row, column));
    if (context.date1904 && styled && context.formatHasDate[style]) number += date1904Offset;
    cell = Cell::ofNumber(number, format);
  } else if (type == "s") {
    const std::string_view indexText = valueText;
    std::size_t index = 0;
    const auto [stop, error] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    if (error != std::errc() || stop != indexText.data() + indexText.size() || index >= context.sharedStrings.size())
      throw FormatProblem(cellName(row, column) + " refers to shared string '" + std::string(indexText) +
                          "', which the workbook does not hold");
    cell = Cell::ofText(context.sharedStrings[index]);
  } else if (type == "inlineStr") {
    const pugi::xml_node is = child(c, "is");
    cell = Cell::ofText(is ? stringItemText(is) : decodeXmlEscapes(valueText));
  } else if (type == "str") {
    cell = Cell::ofText(decodeXmlEscapes(valueText));
  } else if (type == "b") {
    const std::string_view b = valueText;
    if (b != "0" && b != "1" && b != "true" && b != "false")
      throw FormatProblem(cellName(row, column) + " holds '" + std::string(b) + "', which is not a boolean");
    cell = Cell::ofBoolean(b == "1" || b == "true");
  } else if (type == "e") {
    cell = Cell::ofError(valueText);
  } else if (type == "d") {
    const auto date = parseIsoDateTime(valueText);
    if (!date)
      throw FormatProblem(cellName(row, column) + " holds '" + std::string(valueText) + "', which is not a date");
    cell = Cell::ofNumber(date->serial,
                          format.empty() ? std::string(date->hasTime ? isoDateTimeFormat : isoDateFormat) : format);
  } else {
    throw FormatProblem(cellName(row, column) + " has the unknown type '" + std::string(type) + "'");
  }
  if (cell.numberFormat.empty()) cell.numberFormat = format;
  if (cell.kind == CellKind::empty && cell.numberFormat.empty()) return;
  context.budget.storeCell(sheet, {static_cast<std::int32_t>(row), static_cast<std::int32_t>(column)}, std::move(cell));
}

void readWorksheet(const ZipReader& archive, const std::string& part, const SheetContext& context, Sheet& sheet) {
  const BudgetedPart sheetPart(archive, part, context.budget, true);
  const pugi::xml_node worksheet = child(sheetPart.document(), "worksheet");
  if (!worksheet) throw FormatProblem("the part '" + part + "' is not a worksheet");
  // Column ranges follow one another without overlapping; where a file's ranges overlap, a column
  // keeps the format of the first range, so each column is formatted at most once.
  long long described = 0;
  for (pugi::xml_node col : child(worksheet, "cols").children()) {
    if (localName(col) != "col") continue;
    const pugi::xml_attribute style = attribute(col, "style");
    if (!style || style.as_uint() >= context.formats.size()) continue;
    const std::string& format = context.formats[style.as_uint()];
    if (format.empty()) continue;
    const long long first = attribute(col, "min").as_llong();
    const long long last = attribute(col, "max").as_llong();
    if (first < 1 || last < first || last > maxColumns)
      throw FormatProblem("the part '" + part + "' formats columns beyond column XFD");
    for (long long k = std::max(first, described + 1); k <= last; ++k)
      sheet.setColumnFormat(static_cast<std::int32_t>(k), format);
    described = std::max(described, last);
  }
  std::int64_t row = 0;
  for (pugi::xml_node r : child(worksheet, "sheetData").children()) {
    if (localName(r) != "row") continue;
    const pugi::xml_attribute rowNumber = attribute(r, "r");
    row = rowNumber ? rowNumber.as_llong() : row + 1;
    if (row < 1 || row > maxRows)
      throw FormatProblem("a row of part '" + part + "' lies beyond row " + std::to_string(maxRows));
    std::int64_t column = 0;
    for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
      if (localName(c) != "c") continue;
      const pugi::xml_attribute reference = attribute(c, "r");
      std::int64_t cellRow = row;
      if (reference) {
        const auto parsed = parseCellReference(reference.value());
        if (!parsed)
          throw FormatProblem("a cell of part '" + part + "' has the reference '" + reference.value() +
                              "', which is not a cell reference");
        cellRow = parsed->row;
        column = parsed->column;
      } else {
        ++column;
      }
      checkPlace(cellRow, column, part);
      readCell(c, cellRow, column, context, sheet);
    }
  }
}

bool isTrue(const pugi::xml_attribute& a) {
  const std::string_view v = a.value();
  return v == "1" || v == "true";
}

}  // namespace

bool isXlsxArchive(const ZipReader& archive) {
  return archive.has("xl/workbook.xml") || archive.has("[Content_Types].xml");
}

Workbook readXlsx(const ZipReader& archive, const ExpansionLimits& limits) {
  ExpansionBudget budget(limits);
  const std::string workbookPart = workbookPartName(archive, budget);
  const BudgetedPart book(archive, workbookPart, budget);
  const pugi::xml_node root = child(book.document(), "workbook");
  if (!root) throw FormatProblem("the part '" + workbookPart + "' is not a spreadsheet workbook");
  const auto relationships = readRelationships(archive, workbookPart, budget);

  const bool date1904 = isTrue(attribute(child(root, "workbookPr"), "date1904"));
  std::vector<std::string> sharedStrings;
  if (const Relationship* r = relationshipOfType(relationships, "/sharedStrings"))
    sharedStrings = readSharedStrings(archive, r->target, budget);
  std::vector<std::string> formats;
  if (const Relationship* r = relationshipOfType(relationships, "/styles"))
    formats = readCellFormats(archive, r->target, budget);
  std::vector<bool> formatHasDate;
  formatHasDate.reserve(formats.size());
  for (const auto& f : formats) formatHasDate.push_back(hasDateParts(f));
  const SheetContext context{sharedStrings, formats, formatHasDate, date1904, budget};

  Workbook workbook;
  workbook.removeAllSheets();
  workbook.date1904 = date1904;
  for (pugi::xml_node s : child(root, "sheets").children()) {
    if (localName(s) != "sheet") continue;
    const std::string name = attribute(s, "name").value();
    const std::string id = attribute(s, "id").value();
    const auto found = relationships.find(id);
    if (found == relationships.end())
      throw FormatProblem("the part of sheet '" + name + "' is missing from the workbook's relationships");
    Sheet& sheet = appendFileSheet(workbook, name);
    // Chart and dialog sheets hold no cells; they keep their place as empty sheets.
    if (endsWith(found->second.type, "/worksheet")) readWorksheet(archive, found->second.target, context, sheet);
  }
  if (workbook.sheetCount() == 0) throw FormatProblem("the workbook holds no sheets");
  const pugi::xml_node view = child(child(root, "bookViews"), "workbookView");
  const unsigned active = attribute(view, "activeTab").as_uint();
  workbook.setActiveSheet(active < workbook.sheetCount() ? active : 0);
  return workbook;
}

}  // namespace orlenta::sheet::io
