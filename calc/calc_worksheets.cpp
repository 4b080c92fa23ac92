// The Calc worksheets backend: the document's sheets, asked for at every call.
#include "calc/calc_worksheets.hpp"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/util/XProtectable.hpp>

#include "calc/uno_text.hpp"
#include "host/automation/worksheets_object.hpp"

namespace orlenta::calc {

namespace {

namespace uno = com::sun::star::uno;
using uno::Reference;
using uno::UNO_QUERY_THROW;

// The name the sheet was added with.
class AddedSheet final : public host::automation::WorksheetBackend {
 public:
  explicit AddedSheet(std::string name) : name_(std::move(name)) {}
  std::string name() const override { return name_; }

 private:
  std::string name_;
};

class OfficeSheets final : public host::automation::WorksheetsBackend {
 public:
  explicit OfficeSheets(std::shared_ptr<DocumentLink> link) : link_(std::move(link)) {}

  host::Variant call(host::automation::WorksheetsMember, host::automation::MemberBody body) override {
    return link_->call(DocumentLink::CallClass::other, body);
  }

  std::unique_ptr<host::automation::WorksheetBackend> add() override {
    // Calc's API adds sheets to a document whose structure is protected; the user's protection holds.
    const Reference<com::sun::star::util::XProtectable> protectable(link_->document(), uno::UNO_QUERY);
    if (protectable.is() && protectable->isProtected()) {
      throw host::HostError(
          "The workbook's structure is protected, so no sheet can be added to it: unprotect it in LibreOffice "
          "(Tools - Protect Spreadsheet Structure) and try again");
    }
    const Reference<com::sun::star::sheet::XSpreadsheets> sheets = link_->document()->getSheets();
    std::string name;
    for (int n = 1;; ++n) {
      name = "Sheet" + std::to_string(n);
      if (!sheets->hasByName(fromUtf8(name))) break;
    }
    // Like the embedded host: the new sheet goes before the active one and becomes active.
    const auto before = Reference<com::sun::star::sheet::XCellRangeAddressable>(link_->activeSheet(), UNO_QUERY_THROW)
                            ->getRangeAddress()
                            .Sheet;
    sheets->insertNewByName(fromUtf8(name), before);
    const Reference<com::sun::star::sheet::XSpreadsheet> added(sheets->getByName(fromUtf8(name)), UNO_QUERY_THROW);
    link_->activate(added);
    return std::make_unique<AddedSheet>(name);
  }

  std::int32_t count() override {
    return static_cast<std::int32_t>(
        Reference<com::sun::star::container::XIndexAccess>(link_->document()->getSheets(), UNO_QUERY_THROW)
            ->getCount());
  }

 private:
  std::shared_ptr<DocumentLink> link_;
};

}  // namespace

host::DispatchPtr calcWorksheets(std::shared_ptr<DocumentLink> link) {
  return std::make_shared<host::automation::WorksheetsObject>(std::make_unique<OfficeSheets>(std::move(link)));
}

}  // namespace orlenta::calc
