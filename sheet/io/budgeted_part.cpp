#include "sheet/io/budgeted_part.hpp"

#include "sheet/io/xml_text.hpp"

namespace orlenta::sheet::io {
namespace {

// Sizes of the parser's node and attribute records on a 64-bit build, with room to spare.
constexpr std::size_t nodeBytes = 64;
constexpr std::size_t attributeBytes = 40;

}  // namespace

std::size_t parsedSizeEstimate(std::string_view xml) {
  std::size_t nodes = 1;
  std::size_t attributes = 0;
  for (std::size_t i = 0; i < xml.size(); ++i) {
    const char c = xml[i];
    if (c == '<') {
      if (i + 1 >= xml.size() || xml[i + 1] != '/') ++nodes;
    } else if (c == '=') {
      ++attributes;
    } else if (c == '>' && i + 1 < xml.size() && xml[i + 1] != '<') {
      ++nodes;  // the text after a tag may become a node of its own
    }
  }
  return nodes * nodeBytes + attributes * attributeBytes;
}

BudgetedPart::BudgetedPart(const ZipReader& archive, const std::string& name, ExpansionBudget& budget, bool compactText)
    : hold_(budget, 0) {
  text_ = archive.read(name, &hold_);
  hold_.add(parsedSizeEstimate(text_));
  parseXmlPart(document_, text_, name, compactText);
}

BudgetedPart::BudgetedPart(std::string text, const std::string& name, ExpansionBudget& budget)
    : hold_(budget, 0), text_(std::move(text)) {
  hold_.add(parsedSizeEstimate(text_));
  parseXmlPart(document_, text_, name, false);
}

}  // namespace orlenta::sheet::io
