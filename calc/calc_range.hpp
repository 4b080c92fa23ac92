// A range of a Calc sheet as the host's Range automation object: Rows/Columns/Count, Cells,
// Address, Select and NumberFormat. A selection of several areas, or one that is not of cells,
// is a range whose cells refuse to be read, so loading it gives the load's own message.
#pragma once

#include <com/sun/star/table/CellRangeAddress.hpp>
#include <memory>
#include <optional>
#include <string>

#include "calc/cell_reading.hpp"
#include "calc/document_link.hpp"
#include "host/dispatch.hpp"

namespace orlenta::calc {

class CalcRange final : public host::Dispatch {
 public:
  enum class Items { cells, rows, columns };

  CalcRange(std::shared_ptr<DocumentLink> link,
            com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheet> sheet,
            com::sun::star::table::CellRangeAddress at, Items items = Items::cells);

  // A selection of several areas: counts and cells of the first area, the address of all, and
  // cells whose Value fails with `refusal`.
  void refuseCells(std::string refusal, std::string address);

  host::Variant invoke(std::string_view member, host::CallKind kind, std::span<const host::Variant> args) override;

  [[nodiscard]] std::string address() const;

 private:
  [[nodiscard]] host::Variant count() const;
  [[nodiscard]] host::Variant cells(std::span<const host::Variant> args);
  [[nodiscard]] std::shared_ptr<CalcRange> with(Items items) const;
  void select() const;
  void setNumberFormat(const std::string& code) const;

  std::shared_ptr<DocumentLink> link_;
  com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheet> sheet_;
  com::sun::star::table::CellRangeAddress at_;
  Items items_;
  std::shared_ptr<RangeSnapshot> snapshot_;
  std::optional<std::string> refusal_;
  std::string refusedAddress_;
};

// What Selection gives when nothing of cells is selected (a drawing, a chart): no rows, no
// columns, and members that fail with the reason.
class NoRangeSelection final : public host::Dispatch {
 public:
  host::Variant invoke(std::string_view member, host::CallKind kind, std::span<const host::Variant> args) override;
};

inline constexpr const char* notOneRangeText =
    "The selection is not one range of cells: select one range of 1 or 2 columns";

}  // namespace orlenta::calc
