#include "sheet/io/xlsx_features.hpp"

#include <algorithm>
#include <array>
#include <pugixml.hpp>
#include <string_view>

namespace orlenta::sheet::io {
namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// True when an element of that local name opens in the XML text, with or without a prefix.
bool hasElement(std::string_view xml, std::string_view name) {
  for (std::size_t at = xml.find(name); at != std::string_view::npos; at = xml.find(name, at + 1)) {
    if (at == 0) continue;
    const char before = xml[at - 1];
    const std::size_t end = at + name.size();
    const char after = end < xml.size() ? xml[end] : '\0';
    const bool opens = before == '<' || (before == ':' && xml.rfind('<', at) != std::string_view::npos &&
                                         xml.find_first_of(" >", xml.rfind('<', at)) > at);
    if (opens && (after == '>' || after == ' ' || after == '/')) return true;
  }
  return false;
}

bool usesStyles(const std::string& styles) {
  pugi::xml_document document;
  if (!document.load_buffer(styles.data(), styles.size())) return true;
  const pugi::xml_node sheet = document.document_element();
  for (const pugi::xml_node xf : sheet.child("cellXfs").children("xf")) {
    for (const char* attribute : {"fontId", "fillId", "borderId"}) {
      if (xf.attribute(attribute).as_int(0) != 0) return true;
    }
    if (xf.child("alignment") || xf.child("protection")) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> xlsxContentNotKept(const ZipReader& archive) {
  enum Feature {
    formulas,
    styles,
    pictures,
    comments,
    tables,
    pivots,
    macros,
    links,
    merged,
    hyperlinks,
    conditional,
    validation,
    count
  };
  static constexpr std::array<std::string_view, count> names{"formulas",
                                                             "cell styles",
                                                             "charts or pictures",
                                                             "comments",
                                                             "tables",
                                                             "pivot tables",
                                                             "macros",
                                                             "links to other files",
                                                             "merged cells",
                                                             "hyperlinks",
                                                             "conditional formatting",
                                                             "data validation"};
  std::array<bool, count> found{};

  std::vector<std::string> sheetParts;
  if (const auto types = archive.readIfPresent("[Content_Types].xml")) {
    pugi::xml_document document;
    if (document.load_buffer(types->data(), types->size())) {
      for (const pugi::xml_node entry : document.document_element().children()) {
        const std::string_view type = entry.attribute("ContentType").as_string();
        if (contains(type, "drawing") || contains(type, "chart") || contains(type, "image/")) found[pictures] = true;
        if (contains(type, "comments")) found[comments] = true;
        if (contains(type, "table+xml")) found[tables] = true;
        if (contains(type, "pivot")) found[pivots] = true;
        if (contains(type, "vbaProject") || contains(type, "macroEnabled")) found[macros] = true;
        if (contains(type, "externalLink")) found[links] = true;
      }
    }
  }
  // The worksheets, from the workbook's relationships.
  if (const auto rels = archive.readIfPresent("xl/_rels/workbook.xml.rels")) {
    pugi::xml_document document;
    if (document.load_buffer(rels->data(), rels->size())) {
      for (const pugi::xml_node relation : document.document_element().children()) {
        const std::string_view type = relation.attribute("Type").as_string();
        const std::string_view target = relation.attribute("Target").as_string();
        if (!type.ends_with("/worksheet") || target.empty()) continue;
        sheetParts.push_back(target.starts_with('/') ? std::string(target.substr(1)) : "xl/" + std::string(target));
      }
    }
  }
  if (const auto styleSheet = archive.readIfPresent("xl/styles.xml")) found[styles] = usesStyles(*styleSheet);
  for (const std::string& part : sheetParts) {
    const auto xml = archive.readIfPresent(part);
    if (!xml) continue;
    found[formulas] = found[formulas] || hasElement(*xml, "f");
    found[merged] = found[merged] || hasElement(*xml, "mergeCell");
    found[hyperlinks] = found[hyperlinks] || hasElement(*xml, "hyperlink");
    found[conditional] = found[conditional] || hasElement(*xml, "conditionalFormatting");
    found[validation] = found[validation] || hasElement(*xml, "dataValidation");
  }
  std::vector<std::string> notKept;
  for (std::size_t i = 0; i < count; ++i) {
    if (found[i]) notKept.emplace_back(names[i]);
  }
  return notKept;
}

}  // namespace orlenta::sheet::io
