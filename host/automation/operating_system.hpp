// The `OperatingSystem` text a host's Application answers.
#pragma once

#include <string>

namespace orlenta::host::automation {

// The kernel's name, release and machine, as uname reports them ("Linux 6.1.0-18-amd64 x86_64").
[[nodiscard]] std::string operatingSystemText();

}  // namespace orlenta::host::automation
