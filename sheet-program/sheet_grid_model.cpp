/*
 * Presents the active sheet to a Qt table view, with more rows and columns than are used so that
 * there is room to move on. A change of sheet resets the model, while changes within a sheet only
 * add rows or columns and announce new data, which keeps the view's selection. The stored sheet
 * revision tells whether there is anything to announce. Cell values are not copied but read from
 * the sheet when the view asks.
 */
#include "sheet-program/sheet_grid_model.hpp"

#include <QBrush>
#include <QColor>
#include <algorithm>

#include "sheet/a1_address.hpp"
#include "toolkit/ui/plain_text.hpp"

namespace orlenta::sheet::desktop {
namespace {

// Room beyond the last used cell, as an empty sheet shows.
constexpr int spareRows = 100;
constexpr int spareColumns = 10;
constexpr int minimumRows = 200;
constexpr int minimumColumns = 26;

}  // namespace

SheetGridModel::SheetGridModel(std::shared_ptr<Workbook> workbook, text::LocaleSettings locale, QObject* parent)
    : QAbstractTableModel(parent), workbook_(std::move(workbook)), renderer_(std::move(locale)) {
  showActiveSheet();
}

int SheetGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int SheetGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

// The sheet, the size and the revision change together between the begin and end calls, so the
// view never sees a mixture. Without a sheet the minimum size is shown, empty.
void SheetGridModel::showActiveSheet() {
  beginResetModel();
  sheet_ = workbook_->sheetCount() > 0 ? workbook_->sheetHandle(workbook_->activeSheetIndex()) : nullptr;
  rows_ = minimumRows;
  columns_ = minimumColumns;
  revision_ = sheet_ ? sheet_->revision() : 0;
  if (sheet_) {
    if (const auto used = sheet_->usedRange()) {
      // Last used row 150 gives 250 rows; row 20 would give 120 and is raised to 200.
      rows_ = std::clamp(used->bottomRight.row + spareRows, minimumRows, maxRows);
      columns_ = std::clamp(used->bottomRight.column + spareColumns, minimumColumns, maxColumns);
    }
  }
  endResetModel();
}

// Only ever enlarges; smaller requests are ignored, and both sizes stop at the sheet's limits.
void SheetGridModel::grow(int rows, int columns) {
  rows = std::min(rows, maxRows);
  columns = std::min(columns, maxColumns);
  if (rows > rows_) {
    // Qt wants the first and last new row, inclusive: growing from 200 to 250 announces 200 to
    // 249. The count changes between the two calls.
    beginInsertRows({}, rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
  }
  if (columns > columns_) {
    beginInsertColumns({}, columns_, columns - 1);
    columns_ = columns;
    endInsertColumns();
  }
}

void SheetGridModel::refresh() {
  // Another sheet became active or the shown one is gone, so the old rows mean nothing and a full
  // reset is needed.
  if (!sheet_ || workbook_->sheetCount() == 0 || sheet_ != workbook_->sheetHandle(workbook_->activeSheetIndex())) {
    showActiveSheet();
    return;
  }
  if (sheet_->revision() == revision_) return;
  revision_ = sheet_->revision();
  if (const auto used = sheet_->usedRange())
    grow(used->bottomRight.row + spareRows, used->bottomRight.column + spareColumns);
  if (rows_ > 0 && columns_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
}

void SheetGridModel::ensureShows(const Range& range) {
  if (range.wholeColumns) {
    // A whole-column selection asks for no more rows, as it would otherwise stretch the grid
    // towards the sheet's full height.
    grow(rows_, range.bottomRight.column + spareColumns);
  } else {
    grow(range.bottomRight.row + spareRows, range.bottomRight.column + spareColumns);
  }
}

QVariant SheetGridModel::data(const QModelIndex& index, int role) const {
  if (!sheet_ || !index.isValid()) return {};
  // Views ask for many roles per cell; the unused ones are turned away before the cell is read.
  if (role != Qt::DisplayRole && role != Qt::ForegroundRole && role != Qt::TextAlignmentRole &&
      role != Qt::ToolTipRole) {
    return {};
  }
  // Grid index (0, 0) is the sheet's cell (1, 1).
  const CellView cell = sheet_->view({index.row() + 1, index.column() + 1});
  if (role == Qt::TextAlignmentRole) {
    const bool right = cell.kind == CellKind::number;
    const bool centre = cell.kind == CellKind::boolean || cell.kind == CellKind::error;
    return static_cast<int>((right ? Qt::AlignRight : centre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
  }
  // Comes after the alignment, which empty cells answer too, and saves rendering them.
  if (cell.kind == CellKind::empty) return {};
  const DisplayText shown = renderer_.render(cell);
  if (role == Qt::ForegroundRole) {
    if (!shown.colour) return {};
    return QBrush(QColor::fromRgb(static_cast<QRgb>(*shown.colour)));
  }
  if (role == Qt::ToolTipRole) {
    // Long texts in full; plain, whatever they hold.
    if (cell.kind != CellKind::text || cell.text.size() < 40) return {};
    return ui::asRichText(ui::plain(cell.text));
  }
  return ui::plain(shown.text);
}

QVariant SheetGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::TextAlignmentRole) return static_cast<int>(Qt::AlignCenter);
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return QString::fromStdString(columnLetters(section + 1));
  // Section 0 is row 1, or column A above.
  return section + 1;
}

}  // namespace orlenta::sheet::desktop
