// A cell of a Calc sheet as the host's Cell automation object: Value read (through the range's
// snapshot when it came from a range) and write (queued), NumberFormat, Address.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "calc/cell_reading.hpp"
#include "calc/document_link.hpp"
#include "host/dispatch.hpp"

namespace orlenta::calc {

class CalcCell final : public host::Dispatch {
 public:
  // column and row are 0-based; snapshot may be null.
  CalcCell(std::shared_ptr<DocumentLink> link,
           com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheet> sheet, std::int32_t column,
           std::int32_t row, std::shared_ptr<RangeSnapshot> snapshot)
      : link_(std::move(link)), sheet_(std::move(sheet)), column_(column), row_(row), snapshot_(std::move(snapshot)) {}

  host::Variant invoke(std::string_view member, host::CallKind kind, std::span<const host::Variant> args) override;

  [[nodiscard]] std::string address() const;

 private:
  std::shared_ptr<DocumentLink> link_;
  com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheet> sheet_;
  std::int32_t column_;
  std::int32_t row_;
  std::shared_ptr<RangeSnapshot> snapshot_;
};

// The cell of a selection that is not one range: every member fails with the reason.
class RefusingCell final : public host::Dispatch {
 public:
  explicit RefusingCell(std::string reason) : reason_(std::move(reason)) {}
  host::Variant invoke(std::string_view member, host::CallKind kind, std::span<const host::Variant> args) override;

 private:
  std::string reason_;
};

}  // namespace orlenta::calc
