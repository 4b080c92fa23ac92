// Reading cell values from the office in blocks: numbers as they are, dates as day serials from
// 30 December 1899, texts, empty cells and error values, for the host's `Value` read rule.
#pragma once

#include <chrono>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calc/document_link.hpp"
#include "host/automation/cell_object.hpp"

namespace orlenta::calc {

// A cell as read: a number (dates already shifted to the host's serials), empty, a text or an
// error value (whose literal the office does not give).
struct CellRead {
  using Kind = host::automation::CellContent::Kind;
  Kind kind = Kind::empty;
  double number = 0.0;
  std::string text;

  [[nodiscard]] host::automation::CellContent content() const { return {kind, number, text}; }
};

// The cells of a rectangle (0-based, inclusive), in rows then columns, read with one data array.
[[nodiscard]] std::vector<CellRead> readCells(
    DocumentLink& link, const com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheet>& sheet,
    std::int32_t firstColumn, std::int32_t firstRow, std::int32_t lastColumn, std::int32_t lastRow);

// The absolute address ("$A$3") of a cell at a 0-based position.
[[nodiscard]] std::string cellAddress(std::int32_t column, std::int32_t row);

// Cell values of one range fetched in blocks as they are asked for, so that reading a large
// selection cell by cell costs a few office calls. A block is dropped when the document link's
// generation moves on or it is older than DocumentLink::snapshotLifetime.
class RangeSnapshot {
 public:
  RangeSnapshot(std::shared_ptr<DocumentLink> link,
                const com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheet>& sheet,
                std::int32_t firstColumn, std::int32_t firstRow, std::int32_t lastColumn, std::int32_t lastRow)
      : link_(std::move(link)),
        sheet_(sheet),
        firstColumn_(firstColumn),
        firstRow_(firstRow),
        lastColumn_(lastColumn),
        lastRow_(lastRow) {}

  // The cell at a 0-based position; cells outside the range are read on their own.
  [[nodiscard]] CellRead cell(std::int32_t column, std::int32_t row);

  static constexpr std::int32_t blockRows = 4096;
  static constexpr std::int32_t blockColumns = 16;

 private:
  struct Block {
    std::int32_t firstColumn = 0;
    std::int32_t firstRow = 0;
    std::int32_t columns = 0;
    std::vector<CellRead> cells;
  };
  std::shared_ptr<DocumentLink> link_;
  com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheet> sheet_;
  std::int32_t firstColumn_, firstRow_, lastColumn_, lastRow_;
  std::map<std::pair<std::int32_t, std::int32_t>, Block> blocks_;
  std::uint64_t generation_ = 0;
  std::chrono::steady_clock::time_point takenAt_{};
};

}  // namespace orlenta::calc
