#include "app/results_to_excel.hpp"

#include <variant>

namespace orlenta::app {

void sendCellWrites(const host::HostApplication& host, std::span<const arima::CellWrite> cells) {
  host.addWorksheet();
  host.setScreenUpdating(false);
  try {
    for (const arima::CellWrite& write : cells) {
      const host::HostCell cell = host.cells(write.row, write.column);
      if (!write.numberFormat.empty()) cell.setNumberFormat(write.numberFormat);
      std::visit([&](const auto& v) { cell.setValue(v); }, write.value);
    }
    host.setScreenUpdating(true);
  } catch (const host::HostError&) {
    // Also when turning it back on failed: asked once more.
    try {
      host.setScreenUpdating(true);
    } catch (const host::HostError&) {
      // The first failure is the one the user sees.
    }
    throw;
  }
}

}  // namespace orlenta::app
