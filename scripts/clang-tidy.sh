#!/usr/bin/env bash
# clang-tidy with the checks of .clang-tidy over the project's sources, using the compilation
# database of a configured build tree:
#   scripts/clang-tidy.sh [BUILD_DIR]            every source file of the tree (tests and benchmarks included)
#   scripts/clang-tidy.sh BUILD_DIR FILE...      the named files; a header is checked through the
#                                                source file of the same name beside it
# Headers of the project are checked wherever a checked source file includes them. Exits 1 on
# any finding. ORLENTA_JOBS sets the number of parallel runs (default: the processors).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
[[ $# -gt 0 ]] && shift
database=$build/compile_commands.json
if [[ ! -f $database ]]; then
  echo "$database not found: configure the tree first (scripts/build.sh $build)" >&2
  exit 2
fi
tidy=${CLANG_TIDY:-clang-tidy}
if ! command -v "$tidy" >/dev/null; then
  echo "$tidy not found (apt-get install clang-tidy)" >&2
  exit 2
fi
if [[ ! -f $here/.clang-tidy ]]; then
  echo "$here/.clang-tidy not found" >&2
  exit 2
fi

# The repository's source files the database compiles (the build tree's generated files left
# out); CMake writes one "file" entry per line, with an absolute path.
mapfile -t known < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$database" |
  grep "^$here/" | grep -v "^$build/" | sort -u)

files=()
if [[ $# -eq 0 ]]; then
  files=("${known[@]}")
else
  for name in "$@"; do
    [[ $name == /* ]] || name=$here/$name
    path=$(realpath -m "$name")
    [[ $path == *.hpp || $path == *.h ]] && path=${path%.*}.cpp
    for candidate in "${known[@]}"; do
      if [[ $candidate == "$path" ]]; then
        files+=("$path")
        break
      fi
    done
  done
fi
if [[ ${#files[@]} -eq 0 ]]; then
  echo "clang-tidy: no source file of the build to check"
  exit 0
fi

echo "clang-tidy: ${#files[@]} files"
if printf '%s\0' "${files[@]}" | sort -zu |
    xargs -0 -n 1 -P "${ORLENTA_JOBS:-$(nproc)}" "$tidy" -p "$build" --quiet --warnings-as-errors='*' 2>/dev/null; then
  echo "clang-tidy: no findings"
else
  echo "clang-tidy: findings above" >&2
  exit 1
fi
