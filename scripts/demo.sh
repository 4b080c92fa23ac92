#!/usr/bin/env bash
# Installs what is missing, builds, and shows the bundled airline sample: where a display is
# available, in the desktop program with the data selected and Start run; without one, the
# batch tool's main job. ORLENTA_DEMO=batch asks for the batch job in any case.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" "$here/build" -DCMAKE_BUILD_TYPE=Release
if [[ "${ORLENTA_DEMO:-}" != batch && ( -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ) ]]; then
  exec "$here/build/bin/orlenta-sheet" "$here/samples/airline-passengers.xlsx" --select A2:B145 --start
fi
"$here/cli/demo.sh" "$here/build" "$here/samples"
