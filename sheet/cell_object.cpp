// The embedded host's cell backend: reads and writes one cell of the workbook model.
#include "sheet/cell_object.hpp"

#include <cmath>

#include "host/automation/cell_object.hpp"
#include "host/automation/error_texts.hpp"
#include "sheet/a1_address.hpp"

namespace orlenta::sheet {

namespace {

using host::automation::CellContent;

CellContent::Kind contentKind(CellKind kind) {
  switch (kind) {
    case CellKind::number:
      return CellContent::Kind::number;
    case CellKind::text:
      return CellContent::Kind::text;
    case CellKind::boolean:
      return CellContent::Kind::boolean;
    case CellKind::error:
      return CellContent::Kind::error;
    case CellKind::empty:
      break;
  }
  return CellContent::Kind::empty;
}

class WorkbookCell final : public host::automation::CellBackend {
 public:
  WorkbookCell(std::shared_ptr<Sheet> sheet, CellRef at) : sheet_(std::move(sheet)), at_(at) {}

  CellContent read() override {
    const CellView v = sheet_->view(at_);
    return {contentKind(v.kind), v.number, v.text};
  }

  void write(const host::Variant& value) override {
    switch (value.type()) {
      case host::Variant::Type::boolean:
        sheet_->setValue(at_, Cell::ofBoolean(value.asBool()));
        return;
      case host::Variant::Type::int32:
      case host::Variant::Type::real: {
        // The sheet holds no non-finite numbers: such a result shows as the error value #NUM!.
        const double number = value.asDouble();
        sheet_->setValue(at_, std::isfinite(number) ? Cell::ofNumber(number) : Cell::ofError("#NUM!"));
        return;
      }
      case host::Variant::Type::text:
        sheet_->setValue(at_, Cell::ofText(value.asText()));
        return;
      case host::Variant::Type::empty:
        sheet_->setValue(at_, Cell{});
        return;
      case host::Variant::Type::object:
        break;
    }
    throw host::HostError(std::string(host::automation::texts::cellCannotHoldObject));
  }

  std::string address() const override { return absoluteAddress({at_, at_}); }

  std::string numberFormat() override {
    const CellView v = sheet_->view(at_);
    return v.numberFormat.empty() ? std::string("General") : std::string(v.numberFormat);
  }

  void setNumberFormat(const std::string& code) override { sheet_->setNumberFormat(at_, code); }

 private:
  std::shared_ptr<Sheet> sheet_;
  CellRef at_;
};

}  // namespace

host::DispatchPtr cellObject(std::shared_ptr<Sheet> sheet, CellRef at) {
  return std::make_shared<host::automation::HostedCell<WorkbookCell>>(std::move(sheet), at);
}

}  // namespace orlenta::sheet
