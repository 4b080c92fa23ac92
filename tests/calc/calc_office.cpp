#include "tests/calc/calc_office.hpp"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <filesystem>

#include "calc/uno_text.hpp"

namespace orlenta::calc::testing {

using css::uno::UNO_QUERY_THROW;

namespace {

struct OfficeHolder {
  std::unique_ptr<PrivateOffice> office;
  std::string reason;
};

OfficeHolder& holder() {
  static OfficeHolder h;
  return h;
}

// Starts the office before the first test and stops it after the last.
class OfficeEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    holder().reason = PrivateOffice::missingOffice();
    if (!holder().reason.empty()) return;
    try {
      holder().office = std::make_unique<PrivateOffice>();
    } catch (const std::exception& e) {
      holder().reason = std::string("LibreOffice did not start: ") + e.what();
    }
  }
  void TearDown() override { holder().office.reset(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new OfficeEnvironment);

void requireOffice() {
  if (office() != nullptr) return;
  // A machine without LibreOffice, or one whose office did not start, skips the bridge's tests.
  if (PrivateOffice::missingOffice().empty()) FAIL() << skipReason();
  GTEST_SKIP() << skipReason();
}

Reference<css::table::XCell> cellAt(const Reference<css::sheet::XSpreadsheet>& sheet, const std::string& cell) {
  const Reference<css::table::XCellRange> range = sheet->getCellRangeByName(fromUtf8(cell));
  return range->getCellByPosition(0, 0);
}

}  // namespace

PrivateOffice* office() { return holder().office.get(); }
const std::string& skipReason() { return holder().reason; }

void OfficeFolderTest::SetUp() {
  requireOffice();
  if (IsSkipped() || HasFatalFailure()) return;
  office_ = office();
  folder_ = office_->profile() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::create_directories(folder_);
}

void CalcTest::SetUp() {
  requireOffice();
  if (IsSkipped() || HasFatalFailure()) return;
  document_ = office()->newSpreadsheet();
  application_ = std::make_shared<CalcApplication>(document_);
  host_ = std::make_unique<host::HostApplication>(application_, false);
}

void CalcTest::TearDown() {
  host_.reset();
  application_.reset();
  if (document_.is()) {
    try {
      Reference<css::util::XCloseable>(document_, UNO_QUERY_THROW)->close(true);
    } catch (...) {
    }
  }
}

Reference<css::sheet::XSpreadsheet> CalcTest::activeSheet() const {
  return Reference<css::sheet::XSpreadsheetView>(model()->getCurrentController(), UNO_QUERY_THROW)->getActiveSheet();
}

Reference<css::frame::XModel> CalcTest::model() const {
  return Reference<css::frame::XModel>(document_, UNO_QUERY_THROW);
}

Reference<css::sheet::XSpreadsheet> CalcTest::sheetNamed(const std::string& name) const {
  return Reference<css::sheet::XSpreadsheet>(document_->getSheets()->getByName(fromUtf8(name)), UNO_QUERY_THROW);
}

void CalcTest::fill(const std::string& topLeft, const std::vector<std::vector<Value>>& rows) {
  const Reference<css::sheet::XSpreadsheet> sheet = activeSheet();
  const auto at =
      Reference<css::sheet::XCellRangeAddressable>(sheet->getCellRangeByName(fromUtf8(topLeft)), UNO_QUERY_THROW)
          ->getRangeAddress();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const Reference<css::table::XCell> cell =
          sheet->getCellByPosition(at.StartColumn + static_cast<sal_Int32>(c), at.StartRow + static_cast<sal_Int32>(r));
      if (rows[r][c].isText)
        cell->setFormula(fromUtf8(rows[r][c].text));
      else
        cell->setValue(rows[r][c].number);
    }
  }
}

void CalcTest::select(const std::string& ranges) {
  const Reference<css::view::XSelectionSupplier> view(model()->getCurrentController(), UNO_QUERY_THROW);
  const Reference<css::sheet::XSpreadsheet> sheet = activeSheet();
  if (ranges.find(',') == std::string::npos) {
    view->select(css::uno::Any(sheet->getCellRangeByName(fromUtf8(ranges))));
    return;
  }
  // Several areas: the ranges object the view itself hands out for such a selection.
  const Reference<css::lang::XMultiServiceFactory> factory(document_, UNO_QUERY_THROW);
  const Reference<css::sheet::XSheetCellRangeContainer> container(
      factory->createInstance("com.sun.star.sheet.SheetCellRanges"), UNO_QUERY_THROW);
  std::size_t start = 0;
  while (start <= ranges.size()) {
    const std::size_t comma = std::min(ranges.find(',', start), ranges.size());
    const Reference<css::sheet::XCellRangeAddressable> part(
        sheet->getCellRangeByName(fromUtf8(ranges.substr(start, comma - start))), UNO_QUERY_THROW);
    container->addRangeAddress(part->getRangeAddress(), false);
    start = comma + 1;
  }
  view->select(css::uno::Any(container));
}

double CalcTest::number(const Reference<css::sheet::XSpreadsheet>& sheet, const std::string& cell) const {
  return cellAt(sheet, cell)->getValue();
}

std::string CalcTest::text(const Reference<css::sheet::XSpreadsheet>& sheet, const std::string& cell) const {
  return toUtf8(cellAt(sheet, cell)->getFormula());
}

bool CalcTest::empty(const Reference<css::sheet::XSpreadsheet>& sheet, const std::string& cell) const {
  return cellAt(sheet, cell)->getType() == css::table::CellContentType_EMPTY;
}

std::string CalcTest::formatCode(const Reference<css::sheet::XSpreadsheet>& sheet, const std::string& cell) const {
  std::int32_t key = 0;
  Reference<css::beans::XPropertySet>(cellAt(sheet, cell), UNO_QUERY_THROW)->getPropertyValue("NumberFormat") >>= key;
  const Reference<css::util::XNumberFormatsSupplier> supplier(document_, UNO_QUERY_THROW);
  rtl::OUString code;
  supplier->getNumberFormats()->getByKey(key)->getPropertyValue("FormatString") >>= code;
  return toUtf8(code);
}

std::string CalcTest::saveAs(const std::string& fileName, const std::string& filter) const {
  const std::filesystem::path path = office()->profile() / fileName;
  const css::beans::PropertyValue filterName = propertyValue("FilterName", css::uno::Any(fromUtf8(filter)));
  const css::uno::Sequence<css::beans::PropertyValue> arguments(&filterName, 1);
  Reference<css::frame::XStorable>(document_, UNO_QUERY_THROW)
      ->storeToURL(fromUtf8("file://" + path.string()), arguments);
  return path.string();
}

}  // namespace orlenta::calc::testing
