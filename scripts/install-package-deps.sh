#!/usr/bin/env bash
# Installs what packing Orlenta as a Debian package needs, only what is missing: dpkg-shlibdeps
# (dpkg-dev) and file, which CPack uses to find the binaries. With --checks also what CI checks
# the package with: lintian and appstreamcli. Safe to run again.
set -euo pipefail

packages=(dpkg-dev file gzip)
if [ "${1:-}" = "--checks" ]; then packages+=(lintian appstream man-db); fi

# shellcheck source=scripts/apt-missing.sh
source "$(dirname "$0")/apt-missing.sh"
install_missing "${packages[@]}"
