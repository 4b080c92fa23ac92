// A cell of a Calc sheet behind the hosts' Cell members: `Value` read through the range's
// snapshot when it came from a range, written through the document link's queue.
#pragma once

#include <memory>

#include "calc/cell_reading.hpp"
#include "calc/document_link.hpp"
#include "host/dispatch.hpp"

namespace orlenta::calc {

// column and row are 0-based; snapshot may be null. (The office's references have no move in the
// SDK: each copy is a call through the bridge, so a cell takes its handles by reference.)
[[nodiscard]] host::DispatchPtr calcCell(
    const std::shared_ptr<DocumentLink>& link,
    const com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheet>& sheet, std::int32_t column,
    std::int32_t row, const std::shared_ptr<RangeSnapshot>& snapshot);

}  // namespace orlenta::calc
