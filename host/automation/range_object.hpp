// The Range automation object of every host: `Rows`/`Columns`/`Count`, `Cells`, `Address`,
// `Select` and `NumberFormat` over a rectangle or whole columns of one sheet, through a backend
// that knows the host's sheet. A range and its Rows and Columns share one backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/automation/member_rules.hpp"

namespace orlenta::host::automation {

// 1-based, inclusive corners of a range on its sheet.
struct RangeArea {
  std::int32_t firstRow = 1;
  std::int32_t firstColumn = 1;
  std::int32_t lastRow = 1;
  std::int32_t lastColumn = 1;
};

enum class RangeMember { rows, columns, count, cells, address, select, numberFormat, unknown };

class RangeBackend {
 public:
  virtual ~RangeBackend() = default;
  // Runs a member's body; by default guarded. args are the member's arguments.
  virtual Variant call(RangeMember, std::span<const Variant> /*args*/, MemberBody body) { return guarded(body); }

  // The range's corners and its sheet's size, fixed for the backend's life.
  [[nodiscard]] virtual RangeArea area() const = 0;
  [[nodiscard]] virtual SheetSize sheetSize() const = 0;
  [[nodiscard]] virtual std::string address() const = 0;
  // Set for a range whose cells cannot be read as one (a selection of several areas): its cells,
  // Select and NumberFormat fail with this reason, while counts and Address still answer. Null
  // for a range of cells.
  [[nodiscard]] virtual const std::string* refusal() const { return nullptr; }
  [[nodiscard]] virtual bool onActiveSheet() const = 0;
  virtual void select() = 0;
  virtual void setNumberFormat(const std::string& code) = 0;
  // The Cell at a 1-based place of the sheet, inside sheetSize().
  [[nodiscard]] virtual DispatchPtr cell(std::int32_t row, std::int32_t column) = 0;
};

class RangeObject final : public Dispatch {
 public:
  // What Count counts: the cells, the rows or the columns of the range.
  enum class Items { cells, rows, columns };

  explicit RangeObject(std::shared_ptr<RangeBackend> backend, Items items = Items::cells)
      : backend_(std::move(backend)), area_(backend_->area()), sheetSize_(backend_->sheetSize()), items_(items) {}

  Variant invoke(std::string_view member, CallKind kind, std::span<const Variant> args) override;

 private:
  [[nodiscard]] Variant count() const;
  [[nodiscard]] Variant cells(std::span<const Variant> args) const;

  std::shared_ptr<RangeBackend> backend_;
  RangeArea area_;
  SheetSize sheetSize_;
  Items items_;
};

}  // namespace orlenta::host::automation
