// "Results to Excel": a results table's cell writes sent to a new worksheet through the host.
#pragma once

#include <span>

#include "arima/reports/identification_table.hpp"
#include "host/host_application.hpp"

namespace orlenta::app {

// Adds a worksheet, switches screen updating off, writes each cell in order through the host's
// `Cells` (its number format first when it has one, then its value), and switches screen
// updating on again. A failing host call throws host::HostError, leaving the cells written so
// far; screen updating is switched back on first (a failure of that call is not reported over
// the first one).
void sendCellWrites(const host::HostApplication& host, std::span<const arima::CellWrite> cells);

}  // namespace orlenta::app
