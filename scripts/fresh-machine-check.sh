#!/usr/bin/env bash
# CI on a truly fresh machine: a minimal Debian 12 (debootstrap, variant minbase) with only git
# added, a clean clone of this repository's HEAD in it, and .ci/run in a chroot; then the package
# .ci/run built is installed with apt into a second minimal Debian 12 (ROOT-install; its
# dependencies from the Debian archive), where the installed orlenta-batch runs on the installed
# sample. As root:
#   bash scripts/fresh-machine-check.sh [ROOT]      (ROOT: /var/tmp/orlenta-fresh)
# ORLENTA_MIRROR names another Debian mirror. The roots are kept for another run; delete them by
# hand.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
root=${1:-/var/tmp/orlenta-fresh}
mirror=${ORLENTA_MIRROR:-http://deb.debian.org/debian}
if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-machine-check.sh: run as root (debootstrap and chroot)" >&2
  exit 2
fi
command -v debootstrap >/dev/null || { echo "fresh-machine-check.sh: debootstrap is not installed" >&2; exit 2; }

if [ ! -x "$root/usr/bin/git" ]; then
  debootstrap --variant=minbase --include=git,ca-certificates bookworm "$root" "$mirror"
fi
# Committed files only, as a user's clone has them.
rm -rf "$root/orlenta"
git clone --quiet --no-hardlinks "$here" "$root/orlenta"
cp /etc/resolv.conf "$root/etc/resolv.conf"

mounted=()
release() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" || umount -l "${mounted[i]}" || true; done
}
trap release EXIT
mountIn() {  # mountIn TARGET mount-arguments...
  local target=$root/$1
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}
mountIn proc -t proc proc
mountIn sys -t sysfs sysfs
mountIn dev --bind /dev
mountIn dev/pts --bind /dev/pts
mountIn dev/shm -t tmpfs tmpfs

inside() {
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin bash -c "$1"
}
inside 'cd /orlenta && .ci/run'
release
mounted=()

# The package on a second minimal Debian 12 that has never built anything: apt resolves its
# dependencies from the archive.
root=$root-install
if [ ! -x "$root/usr/bin/apt-get" ]; then
  debootstrap --variant=minbase bookworm "$root" "$mirror"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "${root%-install}"/orlenta/build/orlenta_*_amd64.deb "$root/tmp/"
mountIn proc -t proc proc
mountIn dev --bind /dev
inside 'apt-get update -qq && apt-get install -y /tmp/orlenta_*_amd64.deb &&
  orlenta-batch identify /usr/share/orlenta/samples/airline-passengers.xlsx --range A2:B145'
echo "fresh-machine check passed in ${root%-install} and $root"
