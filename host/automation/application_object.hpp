// The Application automation object of every host, registered as "Excel.Application" for the
// add-in: Version, OperatingSystem, Selection, run, Worksheets, ScreenUpdating, columns, Cells,
// over a backend that knows the host's workbook.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/automation/member_rules.hpp"
#include "host/start_macro.hpp"

namespace orlenta::host::automation {

enum class ApplicationMember {
  run,
  cells,
  version,
  columns,
  selection,
  worksheets,
  screenUpdating,
  operatingSystem,
  unknown
};

class ApplicationBackend {
 public:
  virtual ~ApplicationBackend() = default;
  // Runs a member's body; by default guarded. args are the member's arguments.
  virtual Variant call(ApplicationMember, std::span<const Variant> /*args*/, MemberBody body) { return guarded(body); }

  // The size of the active sheet.
  [[nodiscard]] virtual SheetSize sheetSize() = 0;
  // The Range the user selected.
  [[nodiscard]] virtual DispatchPtr selection() = 0;
  [[nodiscard]] virtual DispatchPtr worksheets() = 0;
  [[nodiscard]] virtual bool screenUpdating() = 0;
  virtual void setScreenUpdating(bool on) = 0;
  // The Range of whole columns first..last (1-based, inside sheetSize()) of the active sheet.
  [[nodiscard]] virtual DispatchPtr columns(std::int32_t first, std::int32_t last) = 0;
  // The Cell at a 1-based place of the active sheet, inside sheetSize().
  [[nodiscard]] virtual DispatchPtr cell(std::int32_t row, std::int32_t column) = 0;
};

class ApplicationObject : public Dispatch {
 public:
  // hostName follows "9.0 " in Version, e.g. "Orlenta Sheet 0.1".
  ApplicationObject(std::shared_ptr<ApplicationBackend> backend, std::string hostName);

  // The macro "Start", which `run` runs; the host program registers it (it calls the add-in's
  // Start). `run` with any other name fails; nothing else can be run.
  void setStartMacro(std::function<void()> macro) { startMacro_.provide(std::move(macro)); }

  Variant invoke(std::string_view member, CallKind kind, std::span<const Variant> args) final;

 private:
  [[nodiscard]] Variant columns(std::span<const Variant> args) const;
  [[nodiscard]] Variant cells(std::span<const Variant> args) const;

  std::shared_ptr<ApplicationBackend> backend_;
  std::string version_;
  StartMacro startMacro_;
};

}  // namespace orlenta::host::automation
