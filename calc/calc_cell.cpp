// The Calc cell backend: reads in blocks, writes queued, number formats as document keys.
#include "calc/calc_cell.hpp"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include "calc/uno_text.hpp"
#include "host/automation/cell_object.hpp"

namespace orlenta::calc {

namespace {

namespace uno = com::sun::star::uno;
using host::automation::CellMember;
using uno::Reference;
using uno::UNO_QUERY_THROW;
using Class = DocumentLink::CallClass;

class OfficeCell final : public host::automation::CellBackend {
 public:
  OfficeCell(std::shared_ptr<DocumentLink> link, const Reference<com::sun::star::sheet::XSpreadsheet>& sheet,
             std::int32_t column, std::int32_t row, std::shared_ptr<RangeSnapshot> snapshot)
      : link_(std::move(link)), sheet_(sheet), column_(column), row_(row), snapshot_(std::move(snapshot)) {}

  // A put of `Value` is queued; a read may come from the range's snapshot.
  host::Variant call(CellMember member, host::CallKind kind, host::automation::MemberBody body) override {
    if (member != CellMember::value) return link_->call(Class::other, body);
    if (kind == host::CallKind::propertyPut) return link_->call(Class::write, body);
    return link_->call(snapshot_ ? Class::cachedRead : Class::other, body);
  }

  host::automation::CellContent read() override {
    last_ =
        snapshot_ ? snapshot_->cell(column_, row_) : readCells(*link_, sheet_, column_, row_, column_, row_).front();
    return last_.content();
  }
  void write(const host::Variant& value) override { link_->queueWrite(sheet_, column_, row_, value); }
  std::string address() const override { return cellAddress(column_, row_); }

  std::string numberFormat() override {
    std::int32_t key = 0;
    properties()->getPropertyValue("NumberFormat") >>= key;
    const Reference<com::sun::star::util::XNumberFormatsSupplier> supplier(link_->document(), UNO_QUERY_THROW);
    rtl::OUString code;
    supplier->getNumberFormats()->getByKey(key)->getPropertyValue("FormatString") >>= code;
    return toUtf8(code);
  }
  void setNumberFormat(const std::string& code) override {
    properties()->setPropertyValue("NumberFormat", uno::Any(link_->formatKey(code)));
  }

 private:
  [[nodiscard]] Reference<com::sun::star::beans::XPropertySet> properties() const {
    return {sheet_->getCellByPosition(column_, row_), UNO_QUERY_THROW};
  }

  std::shared_ptr<DocumentLink> link_;
  Reference<com::sun::star::sheet::XSpreadsheet> sheet_;
  std::int32_t column_;
  std::int32_t row_;
  std::shared_ptr<RangeSnapshot> snapshot_;
  CellRead last_;  // what read() gave, whose text the content views
};

}  // namespace

host::DispatchPtr calcCell(const std::shared_ptr<DocumentLink>& link,
                           const Reference<com::sun::star::sheet::XSpreadsheet>& sheet, std::int32_t column,
                           std::int32_t row, const std::shared_ptr<RangeSnapshot>& snapshot) {
  return std::make_shared<host::automation::HostedCell<OfficeCell>>(link, sheet, column, row, snapshot);
}

}  // namespace orlenta::calc
