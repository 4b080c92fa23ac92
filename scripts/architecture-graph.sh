#!/usr/bin/env bash
# Draws docs/images/architecture.svg from the build's own target graph: cmake --graphviz gives
# the targets and their links, the layer table of the configure step (orlenta_layers.cmake)
# their layers and folders; tests, benchmarks and test support are left out, links implied by
# others removed (tred), and graphviz lays it out.
#   scripts/architecture-graph.sh [BUILD_DIR]      (default: build; configured already)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
if [[ ! -f $build/orlenta_layers.cmake ]]; then
  echo "$build/orlenta_layers.cmake not found: configure the tree first (scripts/build.sh $build)" >&2
  exit 2
fi
for tool in dot tred python3; do
  command -v $tool >/dev/null || { echo "$tool not found (apt-get install graphviz python3)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --graphviz="$work/targets.dot" "$build" >/dev/null
python3 "$here/scripts/architecture_graph.py" "$work/targets.dot" "$build/orlenta_layers.cmake" >"$work/layers.dot"
tred "$work/layers.dot" | dot -Tsvg >"$here/docs/images/architecture.svg"
echo "docs/images/architecture.svg written"
