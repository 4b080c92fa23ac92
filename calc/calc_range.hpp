// A range of a Calc sheet behind the hosts' Range members. A selection of several areas, or one
// that is not of cells, is a range whose cells refuse to be read, so loading it gives the load's
// own message.
#pragma once

#include <com/sun/star/table/CellRangeAddress.hpp>
#include <memory>
#include <string>

#include "calc/document_link.hpp"
#include "host/dispatch.hpp"

namespace orlenta::calc {

[[nodiscard]] host::DispatchPtr calcRange(
    std::shared_ptr<DocumentLink> link,
    const com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheet>& sheet,
    com::sun::star::table::CellRangeAddress at);
// A selection of several areas: counts and cells of the first area `at`, the address of all, and
// cells, Select and NumberFormat that fail with `refusal`.
[[nodiscard]] host::DispatchPtr refusingCalcRange(
    std::shared_ptr<DocumentLink> link,
    const com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheet>& sheet,
    com::sun::star::table::CellRangeAddress at, std::string refusal, std::string address);

// The absolute address of a range: "$A$1:$B$3", or "$B:$F" when it spans every row of a sheet of
// maxRows rows.
[[nodiscard]] std::string rangeAddress(const com::sun::star::table::CellRangeAddress& at, std::int32_t maxRows);

// What Selection gives when nothing of cells is selected (a drawing, a chart): no rows, no
// columns, and members that fail with the reason.
class NoRangeSelection final : public host::Dispatch {
 public:
  host::Variant invoke(std::string_view member, host::CallKind kind, std::span<const host::Variant> args) override;
};

inline constexpr const char* notOneRangeText =
    "The selection is not one range of cells: select one range of 1 or 2 columns";

}  // namespace orlenta::calc
