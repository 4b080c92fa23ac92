// The embedded host's Application automation object, registered as "Excel.Application" for the
// add-in: the hosts' Application members over the workbook model.
#pragma once

#include <memory>
#include <string>

#include "host/automation/application_object.hpp"
#include "sheet/workbook.hpp"

namespace orlenta::sheet {

class SheetApplication final : public host::automation::ApplicationObject {
 public:
  // hostName follows "9.0 " in Version, e.g. "Orlenta Sheet 0.1".
  explicit SheetApplication(std::shared_ptr<Workbook> workbook, std::string hostName = defaultHostName());

  [[nodiscard]] static std::string defaultHostName();

  [[nodiscard]] const std::shared_ptr<Workbook>& workbook() const { return workbook_; }

 private:
  std::shared_ptr<Workbook> workbook_;
};

}  // namespace orlenta::sheet
