#include "sheet/embedded_host.hpp"

#include "sheet/io/workbook_file.hpp"
#include "sheet/sheet_application.hpp"

namespace orlenta::sheet {

EmbeddedHost::EmbeddedHost(const std::string& path) : EmbeddedHost(std::make_shared<Workbook>(openWorkbook(path))) {}

EmbeddedHost::EmbeddedHost(std::shared_ptr<Workbook> workbook)
    : workbook_(std::move(workbook)), application_(std::make_shared<SheetApplication>(workbook_)) {
  registration_ = std::make_unique<host::rot::Registration>("Excel.Application", application_);
  host_.emplace(host::HostApplication::attach("Excel.Application"));
}

EmbeddedHost::~EmbeddedHost() = default;

}  // namespace orlenta::sheet
