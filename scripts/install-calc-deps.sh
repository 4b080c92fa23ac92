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

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
