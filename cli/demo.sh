#!/usr/bin/env bash
# The main job on the bundled airline sample: identification of the log series differenced
# (1)(12), estimation and forecast of the airline model, and the default moving-average
# back-test with its search.   Usage: cli/demo.sh BUILD_DIR SAMPLE_DIR
set -euo pipefail
if [[ $# -ne 2 ]]; then
  echo "usage: $0 BUILD_DIR SAMPLE_DIR" >&2
  exit 2
fi
batch="$1/cli/orlenta-batch"
sample="$2/airline-passengers.xlsx"
[[ -f "$sample" ]] || sample="$2/airline-passengers.csv"
# Row 1 holds the column headings; the series is in A2:B145 (dates, passengers).
range=A2:B145
airline=(--log --dif "(1)(12)" --ma "(1)(12)" --no-constant)

echo "== Identification: log of the series, differenced (1)(12)"
"$batch" identify "$sample" --range "$range" --log --dif "(1)(12)"
echo
echo "== Estimation of the airline model: log, DIF (1)(12), MA (1)(12), no constant"
"$batch" estimate "$sample" --range "$range" "${airline[@]}"
echo
echo "== Forecasts of the airline model, 12 months ahead"
"$batch" forecast "$sample" --range "$range" "${airline[@]}"
echo
echo "== Moving averages 10 and 30 and their crossover back-test"
"$batch" movavg "$sample" --range "$range"
echo
echo "== The search over the lengths 5..25 x 10..35, then the best pair graphed"
"$batch" movavg "$sample" --range "$range" --search
