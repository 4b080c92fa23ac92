#include "app/export_to_sheet.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "numeric/refusal.hpp"

namespace orlenta::app {

std::vector<ExportedSlot> exportedSlots(const SeriesSlots& slots) {
  std::vector<ExportedSlot> out;
  for (const Slot slot : slots.nonEmptySlots()) out.push_back({slotName(slot), slots.points(slot)});
  return out;
}

void exportToSheet(const host::HostApplication& host, std::span<const double> horizontal,
                   std::span<const double> values, std::int32_t columnCount, std::span<const ExportedSlot> slots,
                   const std::function<void()>& beforeScreenUpdating) {
  if (values.size() < horizontal.size()) throw std::invalid_argument("exportToSheet: fewer values than points");
  const auto n = static_cast<std::int32_t>(horizontal.size());
  const bool withDates = columnCount >= 2;

  host.addWorksheet();
  host.setScreenUpdating(false);
  host.columns("A:A").select();
  host.selection().setNumberFormat(withDates ? "mm/dd/yy" : "#####");
  host.columns("B:F").select();
  host.selection().setNumberFormat("0.0000");

  host.cells(3, 1).setValue(withDates ? "Date" : "OBS#");
  host.cells(2, 2).setValue("Actual");
  host.cells(3, 2).setValue("OBSY");
  host.cells(2, 3).setValue("Transf");

  for (std::int32_t i = 1; i <= n; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    host.cells(i + 3, 1).setValue(horizontal[k]);
    host.cells(i + 3, 2).setValue(values[k]);
  }

  std::int32_t column = 3;
  for (const ExportedSlot& slot : slots) {
    host.cells(3, column).setValue(slot.name);
    const auto count =
        static_cast<std::int32_t>(std::min<std::size_t>(slot.points.size(), static_cast<std::size_t>(n)));
    std::int32_t row = n + 3;
    for (std::size_t k = slot.points.size(); k > slot.points.size() - static_cast<std::size_t>(count); --k) {
      host.cells(row, column).setValue(slot.points[k - 1].y);
      --row;
    }
    ++column;
  }

  if (beforeScreenUpdating) beforeScreenUpdating();
  host.setScreenUpdating(true);
}

void exportWorkspaceToSheet(const host::HostApplication& host, const Workspace& workspace,
                            const std::function<void()>& beforeScreenUpdating) {
  const std::int32_t n = workspace.nobs;
  if (n > exportRowLimit) {
    throw Refusal("The series has " + std::to_string(n) + " rows: a sheet holds at most " +
                  std::to_string(exportRowLimit) + " below the three heading rows.");
  }
  const std::vector<double> horizontal = workspace.horizontal();
  const std::size_t rows =
      std::min({static_cast<std::size_t>(std::max(n, 0)), horizontal.size(), workspace.values.span().size()});
  const std::vector<ExportedSlot> slots = exportedSlots(workspace.slots);
  try {
    exportToSheet(host, std::span(horizontal).first(rows), workspace.values.span().first(rows), workspace.columnCount,
                  slots, beforeScreenUpdating);
  } catch (...) {
    // The host's screen comes back however the export ended; the error is still reported.
    try {
      host.setScreenUpdating(true);
    } catch (...) {
    }
    throw;
  }
}

}  // namespace orlenta::app
