// The embedded host's workbook: sheets of cells, the active sheet, one selection and the
// screen-updating flag. Plain data; the automation objects and the file readers work on it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orlenta::sheet {

enum class CellKind { empty, number, text, boolean, error };

// One cell. A date is a number (day serial from 30 December 1899) with a date number format.
struct Cell {
  CellKind kind = CellKind::empty;
  double number = 0.0;       // kind number; boolean: 0 or 1
  std::string text;          // kind text; kind error: the error literal such as "#DIV/0!"
  std::string numberFormat;  // empty means "General"

  static Cell ofNumber(double v, std::string format = {}) { return {CellKind::number, v, {}, std::move(format)}; }
  static Cell ofText(std::string t) { return {CellKind::text, 0.0, std::move(t), {}}; }
  static Cell ofBoolean(bool b) { return {CellKind::boolean, b ? 1.0 : 0.0, {}, {}}; }
  static Cell ofError(std::string literal) { return {CellKind::error, 0.0, std::move(literal), {}}; }
};

// A cell read without copying: the views stay valid until the sheet is next changed.
struct CellView {
  CellKind kind = CellKind::empty;
  double number = 0.0;
  std::string_view text;
  std::string_view numberFormat;  // the cell's own format, else its column's
};

// 1-based row and column.
struct CellRef {
  std::int32_t row = 1;
  std::int32_t column = 1;
  auto operator<=>(const CellRef&) const = default;
};

// A rectangle of cells, or whole columns when wholeColumns is set (rows then span the sheet).
struct Range {
  CellRef topLeft;
  CellRef bottomRight;
  bool wholeColumns = false;
  [[nodiscard]] std::int32_t rowCount() const { return bottomRight.row - topLeft.row + 1; }
  [[nodiscard]] std::int32_t columnCount() const { return bottomRight.column - topLeft.column + 1; }
};

// What changed in a workbook, for the window that shows it.
enum class WorkbookChange { sheets, activeSheet, selection, screenUpdating, replaced };

inline constexpr std::int32_t maxRows = 1048576;
inline constexpr std::int32_t maxColumns = 16384;

class Sheet {
 public:
  explicit Sheet(std::string name);
  ~Sheet();
  Sheet(const Sheet& other);
  Sheet& operator=(const Sheet& other);
  Sheet(Sheet&& other) noexcept;
  Sheet& operator=(Sheet&& other) noexcept;

  [[nodiscard]] const std::string& name() const { return name_; }
  void rename(std::string name) {
    name_ = std::move(name);
    ++revision_;
  }
  // Counts the changes of names, cells and formats, so a view can tell when to redraw and the
  // program whether there is something unsaved.
  [[nodiscard]] std::uint64_t revision() const { return revision_; }

  // Every operation taking a CellRef throws std::out_of_range outside 1..maxRows, 1..maxColumns.
  // The cell at (row, column); an empty cell (with its column's format) when nothing is stored.
  [[nodiscard]] Cell cell(CellRef at) const;
  [[nodiscard]] CellView view(CellRef at) const;
  // Stores a cell; an empty cell without a format removes the entry. A cell without a format
  // shows its column's format.
  void setCell(CellRef at, Cell value);
  void setValue(CellRef at, Cell value);  // keeps the cell's number format
  void setNumberFormat(CellRef at, const std::string& format);
  // A column format applies to the cells of the column, present and future.
  void setColumnFormat(std::int32_t column, std::string format);
  [[nodiscard]] std::string columnFormat(std::int32_t column) const;

  // Bytes of the storage the stored cells occupy, their texts left out: cells far apart each
  // take a block of storage of their own.
  [[nodiscard]] std::size_t storageBytes() const;
  // Bytes of storage that storing a cell at every place of the rectangle would add, before
  // anything is stored: the blocks it would open and the tables that would grow.
  [[nodiscard]] std::size_t storageCost(const Range& area) const;
  // The smallest rectangle holding every non-empty cell; nullopt for an empty sheet.
  [[nodiscard]] std::optional<Range> usedRange() const;
  // Visits the stored (non-empty or formatted) cells in row-major order.
  void forEachCell(const std::function<void(CellRef, const Cell&)>& visit) const;
  [[nodiscard]] const std::map<std::int32_t, std::string>& columnFormats() const { return columnFormats_; }

 private:
  std::string name_;
  // Storage is private to the implementation (chosen for cheap Cells/Value and fast loading).
  struct Storage;
  std::unique_ptr<Storage> storage_;
  std::map<std::int32_t, std::string> columnFormats_;
  std::uint64_t revision_ = 0;
};

class Workbook {
 public:
  Workbook();  // one empty sheet, "Sheet1", active
  ~Workbook();
  Workbook(const Workbook& other);  // copies every sheet
  Workbook& operator=(const Workbook& other);
  Workbook(Workbook&& other) noexcept;
  Workbook& operator=(Workbook&& other) noexcept;

  [[nodiscard]] std::size_t sheetCount() const { return sheets_.size(); }
  Sheet& sheet(std::size_t index) { return *sheets_.at(index); }
  [[nodiscard]] const Sheet& sheet(std::size_t index) const { return *sheets_.at(index); }
  // Shared handle on a sheet, for automation objects that must outlive sheet insertions and
  // removals: the sheet stays valid (detached) after it leaves the workbook.
  [[nodiscard]] std::shared_ptr<Sheet> sheetHandle(std::size_t index) const { return sheets_.at(index); }
  // Index of the sheet of that name (case-insensitive), if any.
  [[nodiscard]] std::optional<std::size_t> findSheet(const std::string& name) const;

  // Adds a sheet named like "SheetN" (the first N not taken) before the active sheet and
  // makes it active; returns its index.
  std::size_t addSheet();
  // For file readers; does not change the active sheet. Throws std::invalid_argument for an
  // empty name or one already taken (case-insensitive).
  std::size_t appendSheet(std::string name);
  void removeAllSheets();  // for file readers

  [[nodiscard]] std::size_t activeSheetIndex() const { return active_; }
  void setActiveSheet(std::size_t index);  // also selects A1 of that sheet
  Sheet& activeSheet() { return *sheets_.at(active_); }
  [[nodiscard]] const Sheet& activeSheet() const { return *sheets_.at(active_); }

  // The selection on the active sheet.
  [[nodiscard]] const Range& selection() const { return selection_; }
  // Throws std::out_of_range or std::invalid_argument for a range that is not on the sheet
  // or runs backwards; whole columns span every row.
  void select(Range r);

  [[nodiscard]] bool screenUpdating() const { return screenUpdating_; }
  void setScreenUpdating(bool on);

  // Called after the sheets, the active sheet, the selection or the screen-updating flag have
  // changed (cells changing show in Sheet::revision). One listener; it must not throw. A copy
  // of the workbook has none; a move takes it along; copy-assigning keeps the target's.
  void setChangeListener(std::function<void(WorkbookChange)> listener) { listener_ = std::move(listener); }
  // Takes the sheets, active sheet, selection and flags of another workbook (a file opened in
  // its place), keeping this workbook's listener, which then hears `replaced`.
  void replaceContents(Workbook other);

  // 1904 date system flag of the file it came from (serials are stored in the 1900 system).
  bool date1904 = false;

 private:
  std::vector<std::shared_ptr<Sheet>> sheets_;
  std::size_t active_ = 0;
  Range selection_{};
  bool screenUpdating_ = true;
  std::function<void(WorkbookChange)> listener_;

  void notify(WorkbookChange change) const {
    if (listener_) listener_(change);
  }
};

}  // namespace orlenta::sheet
