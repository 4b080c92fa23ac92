// The embedded host's Cell automation object: Value read and write, NumberFormat, Address.
#pragma once

#include <memory>

#include "host/dispatch.hpp"
#include "sheet/workbook.hpp"

namespace orlenta::sheet {

class CellObject final : public host::Dispatch {
 public:
  CellObject(std::shared_ptr<Sheet> sheet, CellRef at) : sheet_(std::move(sheet)), at_(at) {}

  host::Variant invoke(std::string_view member, host::CallKind kind, std::span<const host::Variant> args) override;

  // `Value` as a double: numbers (dates are day serials) as they are, empty as 0, numeric text
  // converted; other text, booleans and error values throw HostError.
  [[nodiscard]] double numericValue() const;
  void assignValue(const host::Variant& value);

 private:
  std::shared_ptr<Sheet> sheet_;
  CellRef at_;
};

}  // namespace orlenta::sheet
