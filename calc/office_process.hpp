// A private headless office for tests and benchmarks: its own profile folder and pipe, started
// and stopped by this process, and killed by a watchdog should this process die first.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <filesystem>
#include <optional>
#include <string>

#include "calc/office_connection.hpp"

namespace orlenta::calc {

class PrivateOffice {
 public:
  // Starts `soffice --headless` with a fresh profile under a new folder of /tmp and connects; an
  // office that ends before it listens is started again (three starts at most). Throws
  // host::HostError when it does not come up within the timeout.
  // program: the office's program (another one only to test these starts).
  explicit PrivateOffice(std::chrono::seconds timeout = std::chrono::seconds(90),
                         const std::filesystem::path& program = officeProgram());
  // Terminates the office (its whole process group if it does not end by itself) and removes
  // the profile.
  ~PrivateOffice();
  PrivateOffice(const PrivateOffice&) = delete;
  PrivateOffice& operator=(const PrivateOffice&) = delete;

  [[nodiscard]] const OfficeConnection& connection() const { return *connection_; }
  [[nodiscard]] const std::string& pipeName() const { return pipeName_; }
  [[nodiscard]] const std::filesystem::path& profile() const { return profile_; }
  // A new spreadsheet document in the office, without a window.
  [[nodiscard]] com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheetDocument> newSpreadsheet() const;

  // Empty when an office program is installed; otherwise why none can be started.
  [[nodiscard]] static std::string missingOffice();

 private:
  // One start: true once connected; false when the office ended before it listened (all it made
  // is removed again); throws when it does not answer by the deadline.
  bool start(const std::filesystem::path& program, std::chrono::steady_clock::time_point deadline);

  std::filesystem::path profile_;
  std::string pipeName_;
  pid_t process_ = -1;
  pid_t watchdog_ = -1;
  int lifeline_ = -1;  // the watchdog kills the office when this closes
  std::optional<OfficeConnection> connection_;
};

}  // namespace orlenta::calc
