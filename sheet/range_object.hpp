// The embedded host's Range automation object: Rows/Columns/Count, Cells, Address, Select and
// NumberFormat over a rectangle or whole columns of one sheet.
#pragma once

#include <memory>

#include "host/dispatch.hpp"
#include "sheet/workbook.hpp"

namespace orlenta::sheet {

class RangeObject final : public host::Dispatch {
 public:
  // What Count counts: the cells, the rows or the columns of the range.
  enum class Items { cells, rows, columns };

  RangeObject(std::shared_ptr<Workbook> workbook, std::shared_ptr<Sheet> sheet, Range range, Items items = Items::cells)
      : workbook_(std::move(workbook)), sheet_(std::move(sheet)), range_(range), items_(items) {}

  host::Variant invoke(std::string_view member, host::CallKind kind, std::span<const host::Variant> args) override;

  [[nodiscard]] const Range& range() const { return range_; }

 private:
  [[nodiscard]] host::Variant count() const;
  [[nodiscard]] host::Variant cells(std::span<const host::Variant> args) const;
  void select() const;
  void setNumberFormat(const std::string& format) const;

  std::shared_ptr<Workbook> workbook_;
  std::shared_ptr<Sheet> sheet_;
  Range range_;
  Items items_;
};

}  // namespace orlenta::sheet
