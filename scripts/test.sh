#!/usr/bin/env bash
# Installs what is missing, builds the release tree (tests and benchmarks) and runs every test.
# Options after the script's name go to CMake (.ci/run passes -DORLENTA_WERROR=ON).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" "$here/build" -DCMAKE_BUILD_TYPE=Release "$@"
ctest --test-dir "$here/build" --output-on-failure --parallel "$(nproc)"
