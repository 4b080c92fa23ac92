// The Worksheets collection of a Calc document: Add inserts a sheet before the active one and
// activates it; Count. A worksheet answers Name.
#pragma once

#include <memory>

#include "calc/document_link.hpp"
#include "host/dispatch.hpp"

namespace orlenta::calc {

class CalcWorksheets final : public host::Dispatch {
 public:
  explicit CalcWorksheets(std::shared_ptr<DocumentLink> link) : link_(std::move(link)) {}
  host::Variant invoke(std::string_view member, host::CallKind kind, std::span<const host::Variant> args) override;

 private:
  std::shared_ptr<DocumentLink> link_;
};

class CalcWorksheet final : public host::Dispatch {
 public:
  CalcWorksheet(std::shared_ptr<DocumentLink> link, std::string name)
      : link_(std::move(link)), name_(std::move(name)) {}
  host::Variant invoke(std::string_view member, host::CallKind kind, std::span<const host::Variant> args) override;

 private:
  std::shared_ptr<DocumentLink> link_;
  std::string name_;
};

}  // namespace orlenta::calc
