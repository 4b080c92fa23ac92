// "On Sheet": the plotted series and its slots written to a new worksheet of the host.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "app/series_slots.hpp"
#include "app/workspace.hpp"
#include "host/host_application.hpp"

namespace orlenta::app {

// The largest number of observations a new sheet holds below the export's three heading rows.
inline constexpr std::int32_t exportRowLimit = 1048576 - 3;

// One exported column: the slot's name and its points (only the vertical values are written).
struct ExportedSlot {
  std::string_view name;
  std::span<const SlotPoint> points;
};

// The slots that hold points, in chart order.
std::vector<ExportedSlot> exportedSlots(const SeriesSlots& slots);

// Adds a worksheet and writes, through the host's operations in the add-in's order: column A's
// format ("mm/dd/yy" with dates, "#####" otherwise) and B:F's "0.0000" by selecting the columns;
// the headings; the horizontal values and `values` in rows 4..n+3; then one column per slot from
// column C, its name in row 3 and its points aligned at the bottom (last point in row n+3).
// n is horizontal.size() (values must hold as many). A slot with more than n points writes only
// its last n. `beforeScreenUpdating` runs just before screen updating is switched back on (the
// window brings itself to the front there). A failing host call throws host::HostError and
// leaves screen updating off, the cells written so far staying on the sheet.
void exportToSheet(const host::HostApplication& host, std::span<const double> horizontal,
                   std::span<const double> values, std::int32_t columnCount, std::span<const ExportedSlot> slots,
                   const std::function<void()>& beforeScreenUpdating = {});

// "On Sheet" of a workspace, for the chart window and the batch tool alike: its first nobs
// horizontal values, values as read and slots, exported as above. A series of more than
// exportRowLimit observations is refused (Refusal) before any host call; a failing host call
// switches screen updating back on (a failure of that ignored) and is thrown again.
void exportWorkspaceToSheet(const host::HostApplication& host, const Workspace& workspace,
                            const std::function<void()>& beforeScreenUpdating = {});

}  // namespace orlenta::app
