// The Calc application backend: the document link (followed to the desktop's current document),
// its selection, sheets, screen lock and active sheet.
#include "calc/calc_application.hpp"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include "calc/calc_cell.hpp"
#include "calc/calc_range.hpp"
#include "calc/calc_worksheets.hpp"

namespace orlenta::calc {

namespace uno = com::sun::star::uno;
using com::sun::star::table::CellRangeAddress;
using host::automation::ApplicationMember;
using uno::Reference;
using uno::UNO_QUERY;
using uno::UNO_QUERY_THROW;
using Class = DocumentLink::CallClass;

namespace {

Reference<com::sun::star::sheet::XSpreadsheet> sheetAt(const DocumentLink& link, sal_Int16 index) {
  const Reference<com::sun::star::container::XIndexAccess> sheets(link.document()->getSheets(), UNO_QUERY_THROW);
  return Reference<com::sun::star::sheet::XSpreadsheet>(sheets->getByIndex(index), UNO_QUERY_THROW);
}

sal_Int16 sheetIndex(const Reference<com::sun::star::sheet::XSpreadsheet>& sheet) {
  return Reference<com::sun::star::sheet::XCellRangeAddressable>(sheet, UNO_QUERY_THROW)->getRangeAddress().Sheet;
}

}  // namespace

class OfficeApplication final : public host::automation::ApplicationBackend {
 public:
  OfficeApplication(const Reference<com::sun::star::sheet::XSpreadsheetDocument>& document,
                    const Reference<com::sun::star::frame::XDesktop2>& desktop)
      : link_(std::make_shared<DocumentLink>(document)), desktop_(desktop) {}

  // Selection and run make their own calls on the document (run is the add-in's whole Start); a
  // cell of the active sheet is only a place: asking for it sends no queued write.
  host::Variant call(ApplicationMember member, std::span<const host::Variant> args,
                     host::automation::MemberBody body) override {
    if (member == ApplicationMember::selection || member == ApplicationMember::run) return body();
    // The link stays alive for the call even if a nested call moves the application to another document.
    const std::shared_ptr<DocumentLink> link = link_;
    return link->call(member == ApplicationMember::cells && !args.empty() ? Class::place : Class::other, body);
  }

  host::automation::SheetSize sheetSize() override { return {link_->maxRows(), link_->maxColumns()}; }
  host::DispatchPtr selection() override;
  host::DispatchPtr worksheets() override { return calcWorksheets(link_); }
  bool screenUpdating() override { return link_->screenUpdating(); }
  void setScreenUpdating(bool on) override { link_->setScreenUpdating(on); }

  host::DispatchPtr columns(std::int32_t first, std::int32_t last) override {
    const Reference<com::sun::star::sheet::XSpreadsheet> sheet = link_->activeSheet();
    const CellRangeAddress at{sheetIndex(sheet), first - 1, 0, last - 1, link_->maxRows() - 1};
    return calcRange(link_, sheet, at);
  }

  host::DispatchPtr cell(std::int32_t row, std::int32_t column) override {
    return calcCell(link_, link_->activeSheet(), column - 1, row - 1, nullptr);
  }

  void setSettleRequest(std::function<void()> request) {
    settleRequest_ = std::move(request);
    link_->setSettleRequest(settleRequest_);
  }
  void setLockObserver(CalcApplication::LockObserver observer) {
    lockObserver_ = std::move(observer);
    observe(*link_);
  }
  [[nodiscard]] const std::shared_ptr<DocumentLink>& link() const { return link_; }

 private:
  void followCurrentDocument();
  void observe(DocumentLink& link) const {
    if (!lockObserver_) {
      link.setLockObserver(nullptr);
      return;
    }
    link.setLockObserver(
        [observer = lockObserver_, document = link.document()](bool locked) { observer(document, locked); });
  }

  std::shared_ptr<DocumentLink> link_;
  Reference<com::sun::star::frame::XDesktop2> desktop_;
  std::function<void()> settleRequest_;
  CalcApplication::LockObserver lockObserver_;
};

void OfficeApplication::followCurrentDocument() {
  if (!desktop_.is()) return;
  const Reference<com::sun::star::sheet::XSpreadsheetDocument> current(
      officeCall("Finding the current document", [&] { return desktop_->getCurrentComponent(); }), UNO_QUERY);
  if (!current.is() || current.get() == link_->document().get()) return;
  link_->settle();
  link_ = std::make_shared<DocumentLink>(current);
  link_->setSettleRequest(settleRequest_);
  observe(*link_);
}

host::DispatchPtr OfficeApplication::selection() {
  followCurrentDocument();
  const std::shared_ptr<DocumentLink> link = link_;
  return link
      ->call(Class::other,
             [&]() -> host::Variant {
               const uno::Any selected =
                   Reference<com::sun::star::view::XSelectionSupplier>(link_->view(), UNO_QUERY_THROW)->getSelection();
               const Reference<com::sun::star::sheet::XCellRangeAddressable> one(selected, UNO_QUERY);
               if (one.is()) {
                 const CellRangeAddress at = one->getRangeAddress();
                 return calcRange(link_, sheetAt(*link_, at.Sheet), at);
               }
               const Reference<com::sun::star::sheet::XSheetCellRanges> several(selected, UNO_QUERY);
               if (!several.is()) return host::DispatchPtr(std::make_shared<NoRangeSelection>());
               const uno::Sequence<CellRangeAddress> areas = several->getRangeAddresses();
               if (areas.getLength() == 0) return host::DispatchPtr(std::make_shared<NoRangeSelection>());
               if (areas.getLength() == 1) return calcRange(link_, sheetAt(*link_, areas[0].Sheet), areas[0]);
               std::string address;
               for (const CellRangeAddress& area : areas) {
                 if (!address.empty()) address += ",";
                 address += rangeAddress(area, link_->maxRows());
               }
               return refusingCalcRange(link_, sheetAt(*link_, areas[0].Sheet), areas[0],
                                        "The selection is made of " + std::to_string(areas.getLength()) + " areas (" +
                                            address + "): select one range of 1 or 2 columns",
                                        address);
             })
      .asObject();
}

CalcApplication::CalcApplication(const Reference<com::sun::star::sheet::XSpreadsheetDocument>& document,
                                 const Reference<com::sun::star::frame::XDesktop2>& desktop, std::string hostName)
    : CalcApplication(std::make_shared<OfficeApplication>(document, desktop), std::move(hostName)) {}

CalcApplication::CalcApplication(std::shared_ptr<OfficeApplication> backend, std::string hostName)
    : ApplicationObject(backend, std::move(hostName)), backend_(std::move(backend)) {}

void CalcApplication::setSettleRequest(std::function<void()> request) {
  backend_->setSettleRequest(std::move(request));
}

void CalcApplication::settle() noexcept { backend_->link()->settle(); }

void CalcApplication::setLockObserver(LockObserver observer) { backend_->setLockObserver(std::move(observer)); }

const std::shared_ptr<DocumentLink>& CalcApplication::link() const { return backend_->link(); }

}  // namespace orlenta::calc
