// The embedded host's Application automation object, registered as "Excel.Application" for the
// add-in: Version, OperatingSystem, Selection, run, Worksheets, ScreenUpdating, columns, Cells.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/dispatch.hpp"
#include "host/start_macro.hpp"
#include "sheet/workbook.hpp"

namespace orlenta::sheet {

class SheetApplication final : public host::Dispatch {
 public:
  // hostName follows "9.0 " in Version, e.g. "Orlenta Sheet 0.1".
  explicit SheetApplication(std::shared_ptr<Workbook> workbook, std::string hostName = defaultHostName());

  [[nodiscard]] static std::string defaultHostName();

  // The macro "Start", which `run` runs; the host program registers it (it calls the add-in's
  // Start). `run` with any other name fails; nothing else can be run.
  void setStartMacro(std::function<void()> macro) { startMacro_.provide(std::move(macro)); }

  host::Variant invoke(std::string_view member, host::CallKind kind, std::span<const host::Variant> args) override;

  [[nodiscard]] const std::shared_ptr<Workbook>& workbook() const { return workbook_; }

 private:
  [[nodiscard]] host::Variant selection() const;
  [[nodiscard]] host::Variant columns(std::span<const host::Variant> args) const;
  [[nodiscard]] host::Variant cells(std::span<const host::Variant> args) const;
  void run(std::span<const host::Variant> args);
  [[nodiscard]] std::shared_ptr<Sheet> activeSheet() const;

  std::shared_ptr<Workbook> workbook_;
  std::string version_;
  host::StartMacro startMacro_;
};

// The kernel's name, release and machine, as uname reports them ("Linux 6.1.0-18-amd64 x86_64").
[[nodiscard]] std::string operatingSystemText();

}  // namespace orlenta::sheet
