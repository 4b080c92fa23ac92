// The bridge's Application automation object over a Calc document, registered as
// "Excel.Application" for the add-in: the hosts' Application members over the office. With a
// desktop it follows the document the user works in: each Selection call takes the desktop's
// current spreadsheet document.
#pragma once

#include <com/sun/star/frame/XDesktop2.hpp>
#include <functional>
#include <memory>
#include <string>

#include "calc/document_link.hpp"
#include "host/automation/application_object.hpp"

namespace orlenta::calc {

class OfficeApplication;

class CalcApplication final : public host::automation::ApplicationObject {
 public:
  CalcApplication(const com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheetDocument>& document,
                  const com::sun::star::uno::Reference<com::sun::star::frame::XDesktop2>& desktop = {},
                  std::string hostName = "LibreOffice Calc");

  // Called when queued writes or the screen lock wait for settle() (see DocumentLink).
  void setSettleRequest(std::function<void()> request);
  // Sends the queued writes and releases the screen lock; never throws.
  void settle() noexcept;
  // Told, with the document, before its controllers are locked and once they are released; kept
  // when the application follows the user to another document.
  using LockObserver = std::function<void(
      const com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheetDocument>& document, bool locked)>;
  void setLockObserver(LockObserver observer);
  [[nodiscard]] const std::shared_ptr<DocumentLink>& link() const;

 private:
  CalcApplication(std::shared_ptr<OfficeApplication> backend, std::string hostName);

  std::shared_ptr<OfficeApplication> backend_;
};

}  // namespace orlenta::calc
