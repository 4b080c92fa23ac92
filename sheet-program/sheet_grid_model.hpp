// The grid's table model over the workbook's active sheet: cells rendered through their number
// formats on demand, nothing stored per cell, so a sheet of a million rows opens at once.
#pragma once

#include <QAbstractTableModel>
#include <memory>

#include "sheet/cell_display.hpp"
#include "sheet/workbook.hpp"

namespace orlenta::sheet::desktop {

class SheetGridModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit SheetGridModel(std::shared_ptr<Workbook> workbook, text::LocaleSettings locale = {},
                          QObject* parent = nullptr);

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The active sheet changed (or the workbook was replaced): shows it from the start.
  void showActiveSheet();
  // Cells may have changed: grows the grid to hold them and redraws.
  void refresh();
  // Grows the grid to hold the range (a selection beyond the cells).
  void ensureShows(const Range& range);

 private:
  void grow(int rows, int columns);

  std::shared_ptr<Workbook> workbook_;
  std::shared_ptr<Sheet> sheet_;
  mutable CellRenderer renderer_;
  int rows_ = 0;
  int columns_ = 0;
  std::uint64_t revision_ = 0;
};

}  // namespace orlenta::sheet::desktop
