#include "calc/calc_cell.hpp"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include "calc/uno_text.hpp"
#include "sheet/automation_support.hpp"

namespace orlenta::calc {

namespace uno = com::sun::star::uno;
using namespace sheet::automation;
using uno::Reference;
using uno::UNO_QUERY_THROW;
using Class = DocumentLink::CallClass;

std::string CalcCell::address() const { return cellAddress(column_, row_); }

Variant CalcCell::invoke(std::string_view member, CallKind kind, std::span<const Variant> args) {
  if (isMember(member, "value")) {
    if (kind == CallKind::propertyPut) {
      return link_->call(Class::write, [&]() -> Variant {
        link_->queueWrite(sheet_, column_, row_, putValue(member, args));
        return {};
      });
    }
    return link_->call(snapshot_ ? Class::cachedRead : Class::other, [&]() -> Variant {
      requireArgumentCount(member, args, 0);
      const CellRead cell =
          snapshot_ ? snapshot_->cell(column_, row_) : readCells(*link_, sheet_, column_, row_, column_, row_).front();
      return hostValue(cell, column_, row_);
    });
  }
  return link_->call(Class::other, [&]() -> Variant {
    if (isMember(member, "address")) {
      requireRead(member, kind);
      return address();
    }
    if (isMember(member, "numberformat")) {
      const Reference<com::sun::star::beans::XPropertySet> cell(sheet_->getCellByPosition(column_, row_),
                                                                UNO_QUERY_THROW);
      if (kind == CallKind::propertyPut) {
        cell->setPropertyValue("NumberFormat", uno::Any(link_->formatKey(putValue(member, args).asText())));
        return {};
      }
      requireArgumentCount(member, args, 0);
      std::int32_t key = 0;
      cell->getPropertyValue("NumberFormat") >>= key;
      const Reference<com::sun::star::util::XNumberFormatsSupplier> supplier(link_->document(), UNO_QUERY_THROW);
      rtl::OUString code;
      supplier->getNumberFormats()->getByKey(key)->getPropertyValue("FormatString") >>= code;
      return toUtf8(code);
    }
    unknownMember("Cell", member);
  });
}

Variant RefusingCell::invoke(std::string_view, CallKind, std::span<const Variant>) { throw HostError(reason_); }

}  // namespace orlenta::calc
