// The bridge's hold on one spreadsheet document of the office: its view and active sheet, the
// date offset of its NullDate, its number-format keys, screen updating as a counted lock of its
// controllers, and the cell writes queued to go to the office in blocks.
#pragma once

#include <chrono>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/variant.hpp"

namespace orlenta::calc {

class DocumentLink {
 public:
  explicit DocumentLink(const com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheetDocument>& document);
  // Sends the queued writes and releases the lock, whatever happens.
  ~DocumentLink();
  DocumentLink(const DocumentLink&) = delete;
  DocumentLink& operator=(const DocumentLink&) = delete;

  [[nodiscard]] const com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheetDocument>& document() const {
    return document_;
  }
  [[nodiscard]] com::sun::star::uno::Reference<com::sun::star::frame::XModel> model() const;
  // The document's view; throws host::HostError when it has none.
  [[nodiscard]] com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheetView> view() const;
  // The active sheet of this session's command: asked of the view once, then the one the command
  // activated, until settle. Whatever else changes the view's active sheet meanwhile, a command's
  // calls all name the same sheet.
  [[nodiscard]] com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheet> activeSheet();
  // Makes the given sheet the view's active one.
  void activate(const com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheet>& sheet);

  // The sheet's size in the office (rows, columns).
  [[nodiscard]] std::int32_t maxRows() const { return maxRows_; }
  [[nodiscard]] std::int32_t maxColumns() const { return maxColumns_; }

  // Days from 30 December 1899 to the document's NullDate: a date serial of the host is the
  // office's date value plus this.
  [[nodiscard]] double dateOffset() const;
  // The document's key for a number format written as the host writes it ("0.0000", "mm/dd/yy"),
  // added to the document when it has none.
  [[nodiscard]] std::int32_t formatKey(const std::string& code);
  // Whether a format key shows dates or times.
  [[nodiscard]] bool isDateFormat(std::int32_t key);
  // For each cell of a one-column or multi-column range, in rows then columns: whether its number
  // format shows dates. Only worth asking when dateOffset() is not 0 (otherwise nothing shifts).
  [[nodiscard]] std::vector<bool> dateCells(
      const com::sun::star::uno::Reference<com::sun::star::table::XCellRange>& range, std::int32_t rows,
      std::int32_t columns);

  // Screen updating: off locks the controllers once, on releases every lock this link took.
  void setScreenUpdating(bool on);
  [[nodiscard]] bool screenUpdating() const { return locks_ == 0; }

  // A `Value` put, kept until flush. Row and column are 0-based on the given sheet.
  void queueWrite(const com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheet>& sheet, std::int32_t column,
                  std::int32_t row, host::Variant value);
  // Sends the queued writes, one data array per run of consecutive rows of a column.
  void flush();

  // What every automation call on the document's objects goes through: queued writes are sent
  // before any other call, and a failing call sends what it can and releases the lock (the
  // user's office is never left frozen). `write` marks a queued `Value` put, `cachedRead` a
  // cell read that may be served from a snapshot, `place` a call that only names a cell.
  enum class CallClass { other, write, cachedRead, place };
  template <typename Body>
  host::Variant call(CallClass callClass, Body&& body);

  // Snapshots of cell values stay valid until this changes (every call other than a cached read
  // changes it) and for at most snapshotLifetime.
  [[nodiscard]] std::uint64_t generation() const { return generation_; }
  static constexpr std::chrono::milliseconds snapshotLifetime{1000};

  // Sends the queued writes and releases the lock, and forgets the command's active sheet; never
  // throws. The launcher runs it when its event loop is idle, as a macro's end would.
  void settle() noexcept;
  // Called when work is left for settle (writes queued or the lock taken); the launcher posts
  // settle to its event loop there.
  void setSettleRequest(std::function<void()> request) { settleRequest_ = std::move(request); }
  // Told true before the controllers are locked and false once released (the launcher's watcher
  // releases a lock left by a launcher that was killed).
  void setLockObserver(std::function<void(bool locked)> observer) { lockObserver_ = std::move(observer); }

 private:
  void before(CallClass callClass);
  void requestSettle();

  struct QueuedWrite {
    std::size_t sheet;  // index into sheets_
    std::int32_t column;
    std::int32_t row;
    host::Variant value;
  };

  com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheetDocument> document_;
  std::int32_t maxRows_ = 1048576;
  std::int32_t maxColumns_ = 1024;
  std::int32_t locks_ = 0;
  std::uint64_t generation_ = 0;
  std::vector<com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheet>> sheets_;
  std::vector<QueuedWrite> queue_;
  std::map<std::string, std::int32_t> formatKeys_;
  std::map<std::int32_t, bool> dateKeys_;
  std::function<void()> settleRequest_;
  std::function<void(bool)> lockObserver_;
  bool settleRequested_ = false;
  com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheet> activeSheet_;
};

// Writes beyond this many are sent at once rather than kept.
inline constexpr std::size_t maxQueuedWrites = 1u << 20;

}  // namespace orlenta::calc

#include "calc/document_link_call.hpp"
