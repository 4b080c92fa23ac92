#!/usr/bin/env bash
# Runs a fuzz campaign: scripts/fuzz.sh TARGET MINUTES [libFuzzer options...]
# TARGET is one of fuzz/fuzz_*.cpp without the prefix (open_workbook, xml_parts, lag_parser,
# format_text, number_formats, conversion, batch_command). Builds the libFuzzer targets with
# clang under ASan and UBSan in build-fuzz, then fuzzes from the checked-in corpus. New inputs
# go to build-fuzz/corpus/TARGET; crashes to build-fuzz/findings/TARGET (keep each one found
# as a case in fuzz/regressions/TARGET once it is mended).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 2 ]; then
  echo "usage: scripts/fuzz.sh TARGET MINUTES [libFuzzer options...]" >&2
  exit 2
fi
target=$1
minutes=$2
shift 2
build="$here/build-fuzz"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DORLENTA_FUZZ=ON -DORLENTA_SANITIZE=ON -DORLENTA_BUILD_TESTS=OFF -DORLENTA_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target "fuzz_$target"
corpus="$build/corpus/$target"
findings="$build/findings/$target"
mkdir -p "$corpus" "$findings"
seeds=("$here/fuzz/corpus/$target")
if [ -d "$here/fuzz/regressions/$target" ]; then seeds+=("$here/fuzz/regressions/$target"); fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
exec "$build/fuzz/fuzz_$target" "$corpus" "${seeds[@]}" -max_total_time=$((minutes * 60)) \
  -artifact_prefix="$findings/" -print_final_stats=1 -rss_limit_mb=2048 -timeout=10 "$@"
