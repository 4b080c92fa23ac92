#!/usr/bin/env bash
# Builds the Debian package build/orlenta_<version>_amd64.deb (with orlenta-calc, so the office's
# SDK is installed too). Install it with: sudo apt install ./build/orlenta_*.deb
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/install-calc-deps.sh"
"$here/scripts/install-package-deps.sh"
"$here/scripts/build.sh" "$here/build" -DCMAKE_BUILD_TYPE=Release
rm -f "$here"/build/orlenta_*.deb
(cd "$here/build" && cpack -G DEB >/dev/null)
ls "$here"/build/orlenta_*.deb
