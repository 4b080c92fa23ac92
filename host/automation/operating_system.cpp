/*
 * Joins the kernel's name, release and machine with single spaces, or answers "Unknown" when uname
 * fails.
 */
#include "host/automation/operating_system.hpp"

#include <sys/utsname.h>

namespace orlenta::host::automation {

std::string operatingSystemText() {
  utsname names{};
  if (uname(&names) != 0) return "Unknown";
  return std::string(names.sysname) + " " + names.release + " " + names.machine;
}

}  // namespace orlenta::host::automation
