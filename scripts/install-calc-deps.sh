#!/usr/bin/env bash
# Installs what the Calc bridge (calc/, orlenta-calc) needs, only what is missing: LibreOffice
# Calc and its SDK (cppumaker, the UNO headers and libraries), without Java. A machine that has
# Calc with a window already keeps it; otherwise the office comes without one (headless), which
# is all the tests need. Safe to run again. Without it the build skips calc/ with a notice.
set -euo pipefail

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

packages=(libreoffice-dev)
if ! installed libreoffice-calc && ! installed libreoffice-calc-nogui; then
  packages+=(libreoffice-calc-nogui)
fi

# shellcheck source=scripts/apt-missing.sh
source "$(dirname "$0")/apt-missing.sh"
install_missing "${packages[@]}"
