// The embedded host's Cell automation object: a cell of one sheet behind the hosts' Cell members.
#pragma once

#include <memory>

#include "host/dispatch.hpp"
#include "sheet/workbook.hpp"

namespace orlenta::sheet {

[[nodiscard]] host::DispatchPtr cellObject(std::shared_ptr<Sheet> sheet, CellRef at);

}  // namespace orlenta::sheet
