// The embedded host's Range automation object: a rectangle or whole columns of one sheet behind
// the hosts' Range members.
#pragma once

#include <memory>

#include "host/dispatch.hpp"
#include "sheet/workbook.hpp"

namespace orlenta::sheet {

[[nodiscard]] host::DispatchPtr rangeObject(std::shared_ptr<Workbook> workbook, std::shared_ptr<Sheet> sheet,
                                            Range range);

}  // namespace orlenta::sheet
