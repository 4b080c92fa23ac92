// The bridge's Application automation object over a Calc document, registered as
// "Excel.Application" for the add-in: Version, OperatingSystem, Selection, run, Worksheets,
// ScreenUpdating, columns, Cells. With a desktop it follows the document the user works in: each
// Selection call takes the desktop's current spreadsheet document.
#pragma once

#include <com/sun/star/frame/XDesktop2.hpp>
#include <functional>
#include <memory>
#include <string>

#include "calc/document_link.hpp"
#include "host/dispatch.hpp"
#include "host/start_macro.hpp"

namespace orlenta::calc {

class CalcApplication final : public host::Dispatch {
 public:
  CalcApplication(com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheetDocument> document,
                  com::sun::star::uno::Reference<com::sun::star::frame::XDesktop2> desktop = {},
                  std::string hostName = "LibreOffice Calc");

  // The macro "Start", which `run` runs (the launcher's: it calls the add-in's Start).
  void setStartMacro(std::function<void()> macro) { startMacro_.provide(std::move(macro)); }
  // Called when queued writes or the screen lock wait for settle() (see DocumentLink).
  void setSettleRequest(std::function<void()> request);

  host::Variant invoke(std::string_view member, host::CallKind kind, std::span<const host::Variant> args) override;

  // Sends the queued writes and releases the screen lock; never throws.
  void settle() noexcept { link_->settle(); }
  [[nodiscard]] const std::shared_ptr<DocumentLink>& link() const { return link_; }

 private:
  [[nodiscard]] host::Variant selection();
  [[nodiscard]] host::Variant columns(std::span<const host::Variant> args);
  [[nodiscard]] host::Variant cells(std::span<const host::Variant> args);
  void run(std::span<const host::Variant> args);
  void followCurrentDocument();

  std::shared_ptr<DocumentLink> link_;
  com::sun::star::uno::Reference<com::sun::star::frame::XDesktop2> desktop_;
  std::string version_;
  host::StartMacro startMacro_;
  std::function<void()> settleRequest_;
};

}  // namespace orlenta::calc
