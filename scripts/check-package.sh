#!/usr/bin/env bash
# Checks the package scripts/package.sh built: lintian (no error), the AppStream metainfo, and the
# installed layout itself: the package extracted into a temporary root, where the installed
# orlenta-batch runs on the installed sample and orlenta-sheet loads the installed add-in, with
# LD_LIBRARY_PATH unset (the programs' RUNPATH must find the private libraries).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-package-deps.sh" --checks
debs=("$here"/build/orlenta_*_amd64.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "no package in build/: run scripts/package.sh" >&2; exit 1; }

echo "lintian $deb"
lintian --fail-on error --info "$deb"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml

unset LD_LIBRARY_PATH
samples="$root/usr/share/orlenta/samples"
out=$("$root/usr/bin/orlenta-batch" identify "$samples/airline-passengers.xlsx" --range A2:B145)
grep -q "Box-Jenkins IDENTIFICATION" <<<"$out" || { echo "the installed orlenta-batch printed no report:" >&2; echo "$out" >&2; exit 1; }
"$root/usr/bin/orlenta-batch" movavg "$samples/airline-passengers.csv" --range A2:B145 --search --threads 2 >/dev/null
QT_QPA_PLATFORM=offscreen "$root/usr/bin/orlenta-sheet" "$samples/airline-passengers.xlsx" --select A2:B145 --start \
  --menu "Action/On Sheet" --quit
for page in orlenta-batch orlenta-sheet; do
  [ -s "$root/usr/share/man/man1/$page.1.gz" ] || { echo "no manual page $page(1)" >&2; exit 1; }
done
bash -n "$root/usr/share/bash-completion/completions/orlenta-batch"
# The Python module, when the package holds it: imported from the installed layout.
python="$root/usr/lib/python3/dist-packages"
if [ -d "$python/orlenta" ]; then
  PYTHONPATH="$python" /usr/bin/python3 -c "import orlenta; assert len(orlenta.sma([1.0, 2.0, 3.0, 4.0], length=2)) == 4"
fi
echo "package checked: $(basename "$deb")"
