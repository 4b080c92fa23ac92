#include "sheet/desktop/sheet_grid_model.hpp"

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

void SheetGridModel::showActiveSheet() {
  beginResetModel();
  sheet_ = workbook_->sheetCount() > 0 ? workbook_->sheetHandle(workbook_->activeSheetIndex()) : nullptr;
  rows_ = minimumRows;
  columns_ = minimumColumns;
  revision_ = sheet_ ? sheet_->revision() : 0;
  if (sheet_) {
    if (const auto used = sheet_->usedRange()) {
      rows_ = std::clamp(used->bottomRight.row + spareRows, minimumRows, maxRows);
      columns_ = std::clamp(used->bottomRight.column + spareColumns, minimumColumns, maxColumns);
    }
  }
  endResetModel();
}

void SheetGridModel::grow(int rows, int columns) {
  rows = std::min(rows, maxRows);
  columns = std::min(columns, maxColumns);
  if (rows > rows_) {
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
    grow(rows_, range.bottomRight.column + spareColumns);
  } else {
    grow(range.bottomRight.row + spareRows, range.bottomRight.column + spareColumns);
  }
}

namespace {

// The longest text a cell shows, and its tooltip: beyond, the text is cut (at a character
// boundary) and ends in an ellipsis. The workbook keeps the whole text.
constexpr std::size_t shownTextLimit = 1000;
constexpr std::size_t tooltipTextLimit = 4000;

// The first bytes of a UTF-8 text, at most limit of them, never half a character.
std::string_view utf8Prefix(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

QVariant SheetGridModel::data(const QModelIndex& index, int role) const {
  if (!sheet_ || !index.isValid()) return {};
  if (role != Qt::DisplayRole && role != Qt::ForegroundRole && role != Qt::TextAlignmentRole &&
      role != Qt::ToolTipRole) {
    return {};
  }
  CellView cell = sheet_->view({index.row() + 1, index.column() + 1});
  const bool elided = cell.kind == CellKind::text && cell.text.size() > shownTextLimit;
  if (role == Qt::ToolTipRole) {
    // Long texts in full, up to the tooltip's limit; plain, whatever they hold.
    if (cell.kind != CellKind::text || cell.text.size() < 40) return {};
    const std::string_view shown = utf8Prefix(cell.text, tooltipTextLimit);
    return ui::asRichText(ui::plain(std::string(shown) + (shown.size() < cell.text.size() ? "\u2026" : "")));
  }
  if (elided) cell.text = utf8Prefix(cell.text, shownTextLimit);
  if (role == Qt::TextAlignmentRole) {
    const bool right = cell.kind == CellKind::number;
    const bool centre = cell.kind == CellKind::boolean || cell.kind == CellKind::error;
    return static_cast<int>((right ? Qt::AlignRight : centre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
  }
  if (cell.kind == CellKind::empty) return {};
  const DisplayText shown = renderer_.render(cell);
  if (role == Qt::ForegroundRole) {
    if (!shown.colour) return {};
    return QBrush(QColor::fromRgb(static_cast<QRgb>(*shown.colour)));
  }
  return ui::plain(elided ? shown.text + "\u2026" : shown.text);
}

QVariant SheetGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::TextAlignmentRole) return static_cast<int>(Qt::AlignCenter);
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return QString::fromStdString(columnLetters(section + 1));
  return section + 1;
}

}  // namespace orlenta::sheet::desktop
