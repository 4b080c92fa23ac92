#!/usr/bin/env bash
# Installs the Debian packages Orlenta needs, only those missing. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libzip-dev libpugixml-dev zlib1g-dev
  qt6-base-dev qt6-svg-dev libgl-dev
  nlohmann-json3-dev
  clang-tidy
  pybind11-dev python3-dev python3-numpy python3-pandas python3-pytest python3-dask python3-distributed
)

# shellcheck source=scripts/apt-missing.sh
source "$(dirname "$0")/apt-missing.sh"
install_missing "${packages[@]}"
