#include "calc/document_link.hpp"

#include <algorithm>
#include <cmath>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/sheet/XCellFormatRangesSupplier.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/util/Date.hpp>
#include <com/sun/star/util/MalformedNumberFormatException.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include "calc/uno_text.hpp"
#include "host/automation/error_texts.hpp"
#include "toolkit/text/civil_date.hpp"

namespace orlenta::calc {

namespace uno = com::sun::star::uno;
namespace sheet = com::sun::star::sheet;
namespace table = com::sun::star::table;
namespace util = com::sun::star::util;
using uno::Reference;
using uno::UNO_QUERY_THROW;

namespace {

Reference<util::XNumberFormats> numberFormats(const Reference<sheet::XSpreadsheetDocument>& document) {
  const Reference<util::XNumberFormatsSupplier> supplier(document, UNO_QUERY_THROW);
  return supplier->getNumberFormats();
}

// Format codes are read as the host writes them: in the US English syntax.
com::sun::star::lang::Locale hostFormatLocale() { return {"en", "US", ""}; }

uno::Any officeValue(const host::Variant& value, bool dateCell, double dateOffset) {
  switch (value.type()) {
    case host::Variant::Type::empty:
      return uno::Any(rtl::OUString());  // an empty text leaves the cell empty
    case host::Variant::Type::boolean:
      return uno::Any(value.asBool() ? 1.0 : 0.0);
    case host::Variant::Type::int32:
    case host::Variant::Type::real: {
      const double number = value.asDouble();
      return uno::Any(dateCell && std::isfinite(number) ? number - dateOffset : number);
    }
    case host::Variant::Type::text:
      return uno::Any(fromUtf8(value.asText()));
    case host::Variant::Type::object:
      break;
  }
  throw host::HostError(std::string(host::automation::texts::cellCannotHoldObject));
}

}  // namespace

DocumentLink::DocumentLink(const Reference<sheet::XSpreadsheetDocument>& document) : document_(document) {
  if (!document_.is()) throw host::HostError("There is no spreadsheet document");
  officeCall("Reading the sheet size", [&] {
    const Reference<com::sun::star::container::XIndexAccess> sheets(document_->getSheets(), UNO_QUERY_THROW);
    if (sheets->getCount() == 0) return;
    const Reference<table::XColumnRowRange> first(sheets->getByIndex(0), UNO_QUERY_THROW);
    maxRows_ = first->getRows()->getCount();
    maxColumns_ = first->getColumns()->getCount();
  });
}

DocumentLink::~DocumentLink() { settle(); }

Reference<com::sun::star::frame::XModel> DocumentLink::model() const {
  return Reference<com::sun::star::frame::XModel>(document_, UNO_QUERY_THROW);
}

Reference<sheet::XSpreadsheetView> DocumentLink::view() const {
  const Reference<sheet::XSpreadsheetView> view(model()->getCurrentController(), uno::UNO_QUERY);
  if (!view.is()) throw host::HostError("The document has no window in LibreOffice");
  return view;
}

Reference<sheet::XSpreadsheet> DocumentLink::activeSheet() {
  if (activeSheet_.is()) return activeSheet_;
  Reference<sheet::XSpreadsheet> sheet = view()->getActiveSheet();
  if (!sheet.is()) throw host::HostError("The document has no active sheet");
  activeSheet_ = sheet;
  requestSettle();  // forgotten when the command ends
  return sheet;
}

void DocumentLink::activate(const Reference<sheet::XSpreadsheet>& sheet) {
  view()->setActiveSheet(sheet);
  activeSheet_ = sheet;
  requestSettle();
}

double DocumentLink::dateOffset() const {
  const Reference<util::XNumberFormatsSupplier> supplier(document_, UNO_QUERY_THROW);
  util::Date nullDate;
  if (!(supplier->getNumberFormatSettings()->getPropertyValue("NullDate") >>= nullDate)) return 0.0;
  return static_cast<double>(text::serialOfCivilDate(nullDate.Year, nullDate.Month, nullDate.Day));
}

std::int32_t DocumentLink::formatKey(const std::string& code) {
  if (const auto found = formatKeys_.find(code); found != formatKeys_.end()) return found->second;
  const Reference<util::XNumberFormats> formats = numberFormats(document_);
  const rtl::OUString text = fromUtf8(code);
  const com::sun::star::lang::Locale from = hostFormatLocale();
  std::int32_t key = -1;
  try {
    // The format in the system's language, as the host shows formats given in US English: the
    // user's own decimal separator, and no locale tag in saved files. An existing one is reused.
    key = formats->addNewConverted(text, from, com::sun::star::lang::Locale());
  } catch (const com::sun::star::util::MalformedNumberFormatException&) {
    throw host::HostError("NumberFormat: \"" + code + "\" is not a number format");
  } catch (const uno::RuntimeException&) {
    key = formats->queryKey(text, from, false);
    if (key < 0) key = formats->addNew(text, from);
  }
  formatKeys_.emplace(code, key);
  return key;
}

bool DocumentLink::isDateFormat(std::int32_t key) {
  if (const auto found = dateKeys_.find(key); found != dateKeys_.end()) return found->second;
  sal_Int16 type = 0;
  numberFormats(document_)->getByKey(key)->getPropertyValue("Type") >>= type;
  const bool date = (type & util::NumberFormat::DATE) != 0;
  dateKeys_.emplace(key, date);
  return date;
}

std::vector<bool> DocumentLink::dateCells(const Reference<table::XCellRange>& range, std::int32_t rows,
                                          std::int32_t columns) {
  std::vector<bool> dates(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), false);
  const table::CellRangeAddress whole =
      Reference<sheet::XCellRangeAddressable>(range, UNO_QUERY_THROW)->getRangeAddress();
  const Reference<sheet::XCellFormatRangesSupplier> supplier(range, UNO_QUERY_THROW);
  const Reference<com::sun::star::container::XIndexAccess> parts = supplier->getCellFormatRanges();
  for (sal_Int32 i = 0; i < parts->getCount(); ++i) {
    const Reference<com::sun::star::beans::XPropertySet> part(parts->getByIndex(i), UNO_QUERY_THROW);
    std::int32_t key = 0;
    part->getPropertyValue("NumberFormat") >>= key;
    if (!isDateFormat(key)) continue;
    const table::CellRangeAddress at =
        Reference<sheet::XCellRangeAddressable>(part, UNO_QUERY_THROW)->getRangeAddress();
    for (sal_Int32 r = std::max(at.StartRow, whole.StartRow); r <= std::min(at.EndRow, whole.EndRow); ++r) {
      for (sal_Int32 c = std::max(at.StartColumn, whole.StartColumn); c <= std::min(at.EndColumn, whole.EndColumn);
           ++c) {
        dates[static_cast<std::size_t>(r - whole.StartRow) * static_cast<std::size_t>(columns) +
              static_cast<std::size_t>(c - whole.StartColumn)] = true;
      }
    }
  }
  return dates;
}

void DocumentLink::setScreenUpdating(bool on) {
  if (!on) {
    if (locks_ == 0) {
      // Told first: a watcher that hears of a lock never taken finds none to release.
      if (lockObserver_) lockObserver_(true);
      model()->lockControllers();
      ++locks_;
      requestSettle();
    }
    return;
  }
  flush();
  const Reference<com::sun::star::frame::XModel> document = model();
  const bool held = locks_ > 0;
  while (locks_ > 0) {
    --locks_;
    document->unlockControllers();
  }
  if (held && lockObserver_) lockObserver_(false);
}

void DocumentLink::queueWrite(const Reference<sheet::XSpreadsheet>& sheet, std::int32_t column, std::int32_t row,
                              host::Variant value) {
  if (value.type() == host::Variant::Type::object) throw host::HostError(std::string(host::automation::texts::cellCannotHoldObject));
  std::size_t index = 0;
  while (index < sheets_.size() && sheets_[index].get() != sheet.get()) ++index;
  if (index == sheets_.size()) sheets_.push_back(sheet);
  queue_.push_back({index, column, row, std::move(value)});
  if (queue_.size() >= maxQueuedWrites) flush();
  requestSettle();
}

void DocumentLink::flush() {
  if (queue_.empty()) return;
  ++generation_;
  std::vector<QueuedWrite> writes = std::move(queue_);
  queue_.clear();
  const std::vector<Reference<sheet::XSpreadsheet>> sheets = std::move(sheets_);
  sheets_.clear();
  // Stable: the writes to one cell stay in call order.
  std::stable_sort(writes.begin(), writes.end(), [](const QueuedWrite& a, const QueuedWrite& b) {
    if (a.sheet != b.sheet) return a.sheet < b.sheet;
    if (a.column != b.column) return a.column < b.column;
    return a.row < b.row;
  });
  // The last write to a cell wins.
  std::vector<QueuedWrite> cells;
  cells.reserve(writes.size());
  for (QueuedWrite& w : writes) {
    if (!cells.empty() && cells.back().sheet == w.sheet && cells.back().column == w.column && cells.back().row == w.row)
      cells.back() = std::move(w);
    else
      cells.push_back(std::move(w));
  }
  const double offset = dateOffset();
  std::size_t first = 0;
  while (first < cells.size()) {
    std::size_t last = first;
    while (last + 1 < cells.size() && cells[last + 1].sheet == cells[first].sheet &&
           cells[last + 1].column == cells[first].column && cells[last + 1].row == cells[last].row + 1) {
      ++last;
    }
    const auto count = static_cast<sal_Int32>(last - first + 1);
    const Reference<table::XCellRange> run = sheets[cells[first].sheet]->getCellRangeByPosition(
        cells[first].column, cells[first].row, cells[first].column, cells[last].row);
    const std::vector<bool> dates = offset != 0.0 ? dateCells(run, count, 1) : std::vector<bool>{};
    uno::Sequence<uno::Sequence<uno::Any>> data(count);
    uno::Sequence<uno::Any>* rows = data.getArray();
    for (sal_Int32 k = 0; k < count; ++k) {
      const bool dateCell = !dates.empty() && dates[static_cast<std::size_t>(k)];
      const uno::Any value = officeValue(cells[first + static_cast<std::size_t>(k)].value, dateCell, offset);
      rows[k] = uno::Sequence<uno::Any>(&value, 1);
    }
    Reference<sheet::XCellRangeData>(run, UNO_QUERY_THROW)->setDataArray(data);
    first = last + 1;
  }
}

void DocumentLink::before(CallClass callClass) {
  if (callClass == CallClass::write || callClass == CallClass::place) return;
  flush();
  if (callClass != CallClass::cachedRead) ++generation_;
}

void DocumentLink::settle() noexcept {
  settleRequested_ = false;
  activeSheet_.clear();
  try {
    flush();
  } catch (...) {
    queue_.clear();
    sheets_.clear();
  }
  try {
    setScreenUpdating(true);
  } catch (...) {
    locks_ = 0;
  }
}

void DocumentLink::requestSettle() {
  if (settleRequested_ || !settleRequest_) return;
  settleRequested_ = true;
  settleRequest_();
}

}  // namespace orlenta::calc
