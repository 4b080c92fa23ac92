#include "sheet/io/ods_reader.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "sheet/io/budgeted_part.hpp"
#include "sheet/io/date_serial.hpp"
#include "sheet/io/expansion_budget.hpp"
#include "sheet/io/format_problem.hpp"
#include "sheet/io/number_formats.hpp"
#include "sheet/io/sheet_names.hpp"
#include "sheet/io/xml_text.hpp"

namespace orlenta::sheet::io {
namespace {

constexpr std::string_view odsMimeType = "application/vnd.oasis.opendocument.spreadsheet";
// Repeated cells are expanded one by one only up to this many per file, so that a row
// repeated a million times with a value in it cannot exhaust memory.
constexpr std::int64_t maxExpandedCells = std::int64_t{1} << 26;
// Deeper nesting of spans, groups or settings than this is not a real document.
constexpr int maxNesting = 200;
constexpr std::string_view percentFormat = "0.00%";
constexpr std::string_view currencyFormat = "#,##0.00";

// Where a cell lies, put into words only when there is a problem to report.
struct Where {
  const std::string& table;
  std::int64_t row;
  std::int64_t column;
  [[nodiscard]] std::string str() const {
    return "the cell in row " + std::to_string(row) + ", column " + std::to_string(column) + " of table '" + table +
           "'";
  }
};

double number(const pugi::xml_attribute& a, const Where& where) {
  std::string_view text = a.value();
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value))
    throw FormatProblem(where.str() + " holds '" + std::string(a.value()) + "', which is not a finite number");
  return value;
}

// The text of a paragraph: spans and links followed, spaces, tabs and line breaks expanded.
void appendParagraph(std::string& out, const pugi::xml_node& node, ExpansionBudget& budget, int depth = 0) {
  if (depth > maxNesting) throw FormatProblem("the text of a cell is nested too deeply");
  for (pugi::xml_node part = node.first_child(); part; part = part.next_sibling()) {
    if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) {
      out += part.value();
      continue;
    }
    if (part.type() != pugi::node_element) continue;
    const std::string_view name = localName(part);
    if (name == "s") {
      const int count = std::clamp(attribute(part, "c").as_int(1), 1, 1 << 16);
      budget.take(static_cast<std::size_t>(count));
      out.append(static_cast<std::size_t>(count), ' ');
    } else if (name == "tab") {
      out += '\t';
    } else if (name == "line-break") {
      out += '\n';
    } else if (name != "annotation" && name != "note") {
      appendParagraph(out, part, budget, depth + 1);
    }
  }
}

std::string cellText(const pugi::xml_node& cell, ExpansionBudget& budget) {
  std::string text;
  bool first = true;
  for (pugi::xml_node p = cell.first_child(); p; p = p.next_sibling()) {
    if (p.type() != pugi::node_element) continue;
    const std::string_view name = localName(p);
    if (name != "p" && name != "h") continue;
    if (!first) text += '\n';
    appendParagraph(text, p, budget);
    first = false;
  }
  return text;
}

// The cell an ODS table cell stands for; an empty cell when it holds nothing.
Cell readCell(const pugi::xml_node& cell, const Where& where, ExpansionBudget& budget) {
  const std::string_view type = attribute(cell, "value-type").value();
  // A formula that failed keeps its error literal as text, with an extension value type.
  for (pugi::xml_attribute a = cell.first_attribute(); a; a = a.next_attribute()) {
    if (localName(a) == "value-type" && std::string_view(a.value()) == "error")
      return Cell::ofError(cellText(cell, budget));
  }
  if (type == "float") return Cell::ofNumber(number(attribute(cell, "value"), where));
  if (type == "percentage") return Cell::ofNumber(number(attribute(cell, "value"), where), std::string(percentFormat));
  if (type == "currency") return Cell::ofNumber(number(attribute(cell, "value"), where), std::string(currencyFormat));
  if (type == "date") {
    const std::string_view text = attribute(cell, "date-value").value();
    const auto date = parseIsoDateTime(text);
    if (!date) {
      // A date value in a form the reader does not know keeps the text the file displays.
      std::string shown = cellText(cell, budget);
      if (shown.empty()) throw FormatProblem(where.str() + " holds '" + std::string(text) + "', which is not a date");
      return Cell::ofText(std::move(shown));
    }
    return Cell::ofNumber(date->serial, std::string(date->hasTime ? isoDateTimeFormat : isoDateFormat));
  }
  if (type == "time") {
    const std::string_view text = attribute(cell, "time-value").value();
    const auto days = parseIsoDuration(text);
    if (!days) throw FormatProblem(where.str() + " holds '" + std::string(text) + "', which is not a time");
    return Cell::ofNumber(*days, std::string(isoTimeFormat));
  }
  if (type == "boolean") {
    const std::string_view b = attribute(cell, "boolean-value").value();
    return Cell::ofBoolean(b == "true" || b == "1");
  }
  if (type == "string") {
    const pugi::xml_attribute value = attribute(cell, "string-value");
    return Cell::ofText(value ? std::string(value.value()) : cellText(cell, budget));
  }
  if (!type.empty()) throw FormatProblem(where.str() + " has the unknown value type '" + std::string(type) + "'");
  // No value type: empty, unless a writer left bare text in it.
  std::string text = cellText(cell, budget);
  if (text.empty()) return Cell{};
  return Cell::ofText(std::move(text));
}

class TableReader {
 public:
  TableReader(Sheet& sheet, std::int64_t& expandedCells, ExpansionBudget& budget)
      : sheet_(sheet), expandedCells_(expandedCells), budget_(budget) {}

  void readRows(const pugi::xml_node& parent, int depth = 0) {
    if (depth > maxNesting)
      throw FormatProblem("the row groups of table '" + sheet_.name() + "' are nested too deeply");
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
      if (node.type() != pugi::node_element) continue;
      const std::string_view name = localName(node);
      if (name == "table-row") {
        readRow(node);
      } else if (name == "table-row-group" || name == "table-header-rows" || name == "table-rows") {
        readRows(node, depth + 1);
      }
    }
  }

 private:
  void readRow(const pugi::xml_node& row) {
    // Counts are capped just past the sheet's edge, where anything non-empty is reported.
    const std::int64_t repeat =
        std::clamp<std::int64_t>(attribute(row, "number-rows-repeated").as_llong(1), 1, maxRows + 1);
    const std::int64_t first = nextRow_;
    nextRow_ = std::min<std::int64_t>(nextRow_ + repeat, maxRows + 2);
    std::int64_t column = 1;
    for (pugi::xml_node cell = row.first_child(); cell; cell = cell.next_sibling()) {
      if (cell.type() != pugi::node_element) continue;
      const std::string_view name = localName(cell);
      if (name != "table-cell" && name != "covered-table-cell") continue;
      const std::int64_t columns =
          std::clamp<std::int64_t>(attribute(cell, "number-columns-repeated").as_llong(1), 1, maxColumns + 1);
      const Where where{sheet_.name(), first, column};
      Cell value = readCell(cell, where, budget_);
      if (value.kind != CellKind::empty) place(first, repeat, column, columns, value, where);
      column = std::min<std::int64_t>(column + columns, maxColumns + 2);
    }
  }

  void place(std::int64_t firstRow, std::int64_t rows, std::int64_t firstColumn, std::int64_t columns,
             const Cell& value, const Where& where) {
    if (firstRow + rows - 1 > maxRows) throw FormatProblem(where.str() + " lies beyond row " + std::to_string(maxRows));
    if (firstColumn + columns - 1 > maxColumns)
      throw FormatProblem(where.str() + " lies beyond column XFD (" + std::to_string(maxColumns) + " columns)");
    expandedCells_ += rows * columns;
    if (expandedCells_ > maxExpandedCells)
      throw FormatProblem("the file repeats cells more than " + std::to_string(maxExpandedCells) + " times");
    // The storage the copies open and every copy's own text are taken before any is stored.
    const Range area{
        {static_cast<std::int32_t>(firstRow), static_cast<std::int32_t>(firstColumn)},
        {static_cast<std::int32_t>(firstRow + rows - 1), static_cast<std::int32_t>(firstColumn + columns - 1)},
        false};
    const auto copies = static_cast<std::size_t>(rows * columns);
    budget_.take(sheet_.storageCost(area) + (value.text.empty() ? 0 : copies * textCost(value.text.size())));
    for (std::int64_t r = firstRow; r < firstRow + rows; ++r)
      for (std::int64_t c = firstColumn; c < firstColumn + columns; ++c)
        sheet_.setCell({static_cast<std::int32_t>(r), static_cast<std::int32_t>(c)}, value);
  }

  Sheet& sheet_;
  std::int64_t& expandedCells_;
  ExpansionBudget& budget_;
  std::int64_t nextRow_ = 1;
};

// The name of the active table from settings.xml, if it says.
// The name of the active table in the view settings under node, if they say.
std::string activeTableName(const pugi::xml_node& settings, const std::string& partName) {
  std::string name;
  const auto find = [&](const pugi::xml_node& node, int depth, const auto& self) -> void {
    if (depth > maxNesting) throw FormatProblem("the part '" + partName + "' is nested too deeply");
    for (pugi::xml_node c = node.first_child(); c && name.empty(); c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      if (localName(c) == "config-item" && std::string_view(attribute(c, "name").value()) == "ActiveTable") {
        name = c.text().get();
        return;
      }
      self(c, depth + 1, self);
    }
  };
  find(settings, 0, find);
  return name;
}

// The tables of an office:body, the active one named by activeTable.
Workbook readSpreadsheet(const pugi::xml_node& body, const std::string& partName, const std::string& activeTable,
                         ExpansionBudget& budget) {
  const pugi::xml_node spreadsheet = child(body, "spreadsheet");
  if (!spreadsheet) throw FormatProblem("the part '" + partName + "' holds no spreadsheet");
  Workbook workbook;
  workbook.removeAllSheets();
  std::int64_t expandedCells = 0;
  for (pugi::xml_node table : spreadsheet.children()) {
    if (localName(table) != "table") continue;
    Sheet& sheet = appendFileSheet(workbook, attribute(table, "name").value());
    TableReader(sheet, expandedCells, budget).readRows(table);
  }
  if (workbook.sheetCount() == 0) throw FormatProblem("the spreadsheet holds no tables");
  std::size_t index = 0;
  for (std::size_t i = 0; i < workbook.sheetCount(); ++i)
    if (workbook.sheet(i).name() == activeTable) index = i;
  workbook.setActiveSheet(index);
  return workbook;
}

}  // namespace

bool isOdsArchive(const ZipReader& archive) {
  if (auto mime = archive.readIfPresent("mimetype")) return *mime == odsMimeType;
  return archive.has("content.xml");
}

Workbook readOds(const ZipReader& archive, const ExpansionLimits& limits) {
  ExpansionBudget budget(limits);
  const BudgetedPart content(archive, "content.xml", budget);
  std::string activeTable;
  if (archive.has("settings.xml")) {
    const BudgetedPart settings(archive, "settings.xml", budget);
    activeTable = activeTableName(settings.document(), "settings.xml");
  }
  return readSpreadsheet(child(child(content.document(), "document-content"), "body"), "content.xml", activeTable,
                         budget);
}

bool isFlatOds(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
  if (text.substr(i, 1) != "<") return false;
  // The root element of a single-file document, after any declaration or comments.
  const std::size_t root = text.find("<office:document", i);
  return root != std::string_view::npos && root < i + 4096 && text.find(odsMimeType, root) < root + 16384;
}

Workbook readFlatOds(std::string text, const ExpansionLimits& limits) {
  ExpansionBudget budget(limits);
  budget.take(text.size());  // the decoded text itself
  const BudgetedPart flat(std::move(text), "the document", budget);
  const pugi::xml_node root = child(flat.document(), "document");
  return readSpreadsheet(child(root, "body"), "the document", activeTableName(child(root, "settings"), "the document"),
                         budget);
}

}  // namespace orlenta::sheet::io
