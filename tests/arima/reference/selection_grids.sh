#!/bin/sh
# The order selection's cross-check against R: our fits of seven grids (orlenta-batch select
# --json), then R's conditional least squares from its own start and from ours
# (selection_grids.R), written to selection_grids.csv beside this script.
# Run from the repository with the batch tool built: sh tests/arima/reference/selection_grids.sh build
set -e
here=$(dirname "$0")
batch="${1:-build}/cli/orlenta-batch"
data="$here/../../data"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# name file rows dif log constant max-ar max-ma max-sar max-sma
grids="airline airline-passengers.csv 145 (1)(12) log none 3 3 1 1
nottem nottingham-temperatures.csv 241 (12) - none 3 3 1 1
usdeaths us-accidental-deaths.csv 73 (1)(12) - none 3 3 1 1
co2 mauna-loa-co2.csv 469 (1)(12) - none 3 3 2 2
wwwusage internet-usage.csv 101 (1) - none 4 4 0 0
lakehuron lake-huron.csv 99 - - constant 3 3 0 0
lh luteinizing-hormone.csv 49 - - constant 3 3 0 0"
echo "$grids" | while read -r name file rows dif log constant ar ma sar sma; do
  set -- select "$data/$file" --range "A2:B$rows" --max-ar "$ar" --max-ma "$ma" --max-sar "$sar" --max-sma "$sma" --json
  [ "$dif" != "-" ] && set -- "$@" --dif "$dif"
  [ "$log" = "log" ] && set -- "$@" --log
  [ "$constant" = "none" ] && set -- "$@" --no-constant
  "$batch" "$@" > "$out/$name.json" || true
done
python3 - "$out" "$data" > "$out/ours.csv" <<'PY'
import json, sys, os
out, data = sys.argv[1], sys.argv[2]
print("grid,p,q,P,Q,status,rss,n,k,ar,ma,sar,sma,constant")
for name in ["airline", "nottem", "usdeaths", "co2", "wwwusage", "lakehuron", "lh"]:
    doc = json.load(open(os.path.join(out, name + ".json")))
    for m in doc["models"]:
        o = m["orders"]
        groups = {"ar": [], "ma": [], "sar": [], "sma": []}
        constant = ""
        for p in m.get("params", []):
            if p["kind"] == "CONSTANT":
                constant = repr(p["value"])
            else:
                seasonal = p["lag"] >= 12 and doc["grid"]["period"] > 0
                key = ("s" if seasonal else "") + ("ar" if p["kind"] == "AR" else "ma")
                groups[key].append(repr(p["value"]))
        print(",".join([name, str(o["ar"]), str(o["ma"]), str(o["seasonalAr"]), str(o["seasonalMa"]),
                        m["status"], repr(m.get("rss", "")), str(m.get("n", "")), str(m.get("k", ""))] +
                       [";".join(groups[g]) for g in ["ar", "ma", "sar", "sma"]] + [constant]))
PY
Rscript "$here/selection_grids.R" "$out/ours.csv" "$data" > "$here/selection_grids.csv"
