#include "calc/cell_reading.hpp"

#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeFormula.hpp>
#include <com/sun/star/table/XCellRange.hpp>

#include "calc/uno_text.hpp"
#include "sheet/a1_address.hpp"

namespace orlenta::calc {

namespace uno = com::sun::star::uno;
using uno::Reference;
using uno::UNO_QUERY_THROW;

std::vector<CellRead> readCells(DocumentLink& link, const Reference<com::sun::star::sheet::XSpreadsheet>& sheet,
                                std::int32_t firstColumn, std::int32_t firstRow, std::int32_t lastColumn,
                                std::int32_t lastRow) {
  const std::int32_t columns = lastColumn - firstColumn + 1;
  const std::int32_t rows = lastRow - firstRow + 1;
  const Reference<com::sun::star::table::XCellRange> range =
      sheet->getCellRangeByPosition(firstColumn, firstRow, lastColumn, lastRow);
  const uno::Sequence<uno::Sequence<uno::Any>> data =
      Reference<com::sun::star::sheet::XCellRangeData>(range, UNO_QUERY_THROW)->getDataArray();
  std::vector<CellRead> cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
  bool emptyTexts = false;
  for (sal_Int32 r = 0; r < rows && r < data.getLength(); ++r) {
    const uno::Sequence<uno::Any>& row = data[r];
    for (sal_Int32 c = 0; c < columns && c < row.getLength(); ++c) {
      CellRead& cell =
          cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)];
      const uno::Any& value = row[c];
      double number = 0.0;
      rtl::OUString text;
      if (value >>= number) {
        cell.kind = CellRead::Kind::number;
        cell.number = number;
      } else if (value >>= text) {
        // An empty cell and a formula giving "" both read as an empty text; told apart below.
        cell.kind = text.isEmpty() ? CellRead::Kind::empty : CellRead::Kind::text;
        cell.text = toUtf8(text);
        emptyTexts = emptyTexts || text.isEmpty();
      } else {
        cell.kind = CellRead::Kind::error;
      }
    }
  }
  if (emptyTexts) {
    const uno::Sequence<uno::Sequence<rtl::OUString>> formulas =
        Reference<com::sun::star::sheet::XCellRangeFormula>(range, UNO_QUERY_THROW)->getFormulaArray();
    for (sal_Int32 r = 0; r < rows && r < formulas.getLength(); ++r) {
      for (sal_Int32 c = 0; c < columns && c < formulas[r].getLength(); ++c) {
        CellRead& cell =
            cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)];
        if (cell.kind == CellRead::Kind::empty && !formulas[r][c].isEmpty()) cell.kind = CellRead::Kind::text;
      }
    }
  }
  if (const double offset = link.dateOffset(); offset != 0.0) {
    const std::vector<bool> dates = link.dateCells(range, rows, columns);
    for (std::size_t k = 0; k < cells.size(); ++k) {
      if (dates[k] && cells[k].kind == CellRead::Kind::number) cells[k].number += offset;
    }
  }
  return cells;
}

std::string cellAddress(std::int32_t column, std::int32_t row) {
  const sheet::CellRef at{row + 1, column + 1};
  return sheet::absoluteAddress({at, at});
}

CellRead RangeSnapshot::cell(std::int32_t column, std::int32_t row) {
  if (column < firstColumn_ || column > lastColumn_ || row < firstRow_ || row > lastRow_) {
    return readCells(*link_, sheet_, column, row, column, row).front();
  }
  const auto now = std::chrono::steady_clock::now();
  if (generation_ != link_->generation() || now - takenAt_ > DocumentLink::snapshotLifetime) {
    blocks_.clear();
    generation_ = link_->generation();
    takenAt_ = now;
  }
  const std::int32_t band = (column - firstColumn_) / blockColumns;
  const std::int32_t stripe = (row - firstRow_) / blockRows;
  auto found = blocks_.find({band, stripe});
  if (found == blocks_.end()) {
    Block block;
    block.firstColumn = firstColumn_ + band * blockColumns;
    block.firstRow = firstRow_ + stripe * blockRows;
    const std::int32_t lastColumn = std::min(lastColumn_, block.firstColumn + blockColumns - 1);
    const std::int32_t lastRow = std::min(lastRow_, block.firstRow + blockRows - 1);
    block.columns = lastColumn - block.firstColumn + 1;
    block.cells = readCells(*link_, sheet_, block.firstColumn, block.firstRow, lastColumn, lastRow);
    found = blocks_.emplace(std::make_pair(band, stripe), std::move(block)).first;
  }
  const Block& block = found->second;
  return block.cells[static_cast<std::size_t>(row - block.firstRow) * static_cast<std::size_t>(block.columns) +
                     static_cast<std::size_t>(column - block.firstColumn)];
}

}  // namespace orlenta::calc
