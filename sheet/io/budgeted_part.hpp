// An XML part of a workbook read and parsed within the reader's memory budget: its text and an
// estimate of its parsed document are taken before they are built and given back when it goes.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "sheet/io/expansion_budget.hpp"
#include "sheet/io/zip_archive.hpp"

namespace orlenta::sheet::io {

// An upper bound on the bytes of the parsed document of that XML text.
[[nodiscard]] std::size_t parsedSizeEstimate(std::string_view xml);

class BudgetedPart {
 public:
  // Reads the part from the archive (a missing part is a FormatProblem) and parses it.
  BudgetedPart(const ZipReader& archive, const std::string& name, ExpansionBudget& budget, bool compactText = false);
  // Parses text that is already in memory and counted.
  BudgetedPart(std::string text, const std::string& name, ExpansionBudget& budget);
  BudgetedPart(const BudgetedPart&) = delete;
  BudgetedPart& operator=(const BudgetedPart&) = delete;

  [[nodiscard]] const pugi::xml_document& document() const { return document_; }

 private:
  BudgetHold hold_;
  std::string text_;
  pugi::xml_document document_;
};

}  // namespace orlenta::sheet::io
