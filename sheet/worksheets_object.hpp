// The embedded host's Worksheets collection: the workbook's sheets behind the hosts' Worksheets
// and Worksheet members.
#pragma once

#include <memory>

#include "host/dispatch.hpp"
#include "sheet/workbook.hpp"

namespace orlenta::sheet {

[[nodiscard]] host::DispatchPtr worksheetsObject(std::shared_ptr<Workbook> workbook);

}  // namespace orlenta::sheet
