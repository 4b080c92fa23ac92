#!/usr/bin/env bash
# Installs what packing Orlenta as a Debian package needs, only what is missing: dpkg-shlibdeps
# (dpkg-dev) and file, which CPack uses to find the binaries. With --checks also what CI checks
# the package with: lintian and appstreamcli. Safe to run again.
set -euo pipefail

packages=(dpkg-dev file gzip)
if [ "${1:-}" = "--checks" ]; then packages+=(lintian appstream man-db); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
