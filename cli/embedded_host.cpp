#include "cli/embedded_host.hpp"

#include "sheet/io/workbook_file.hpp"
#include "sheet/sheet_application.hpp"

namespace orlenta::cli {

EmbeddedHost::EmbeddedHost(const std::string& path)
    : workbook_(std::make_shared<sheet::Workbook>(sheet::openWorkbook(path))),
      application_(std::make_shared<sheet::SheetApplication>(workbook_)) {
  registration_ = std::make_unique<host::rot::Registration>("Excel.Application", application_);
  host_.emplace(host::HostApplication::attach("Excel.Application"));
}

EmbeddedHost::~EmbeddedHost() = default;

void EmbeddedHost::selectRange(const std::optional<std::string>& sheetName, const std::optional<sheet::Range>& range) {
  std::size_t index = 0;
  if (sheetName) {
    const auto found = workbook_->findSheet(*sheetName);
    if (!found) throw InputError("no sheet named '" + *sheetName + "' in the workbook");
    index = *found;
  }
  workbook_->setActiveSheet(index);
  if (range) {
    workbook_->select(*range);
    return;
  }
  const auto used = workbook_->activeSheet().usedRange();
  workbook_->select(used ? *used : sheet::Range{{1, 1}, {1, 1}, false});
}

}  // namespace orlenta::cli
