#!/usr/bin/env bash
# Checks the package that `make package` left in BUILD/package:
#  1. a second build of the same sources, in another folder, at a later time,
#     under another time zone, locale and umask, gives the same .deb files,
#     bit for bit (diffoscope shows what differs when they do not);
#  2. lintian --pedantic finds no error and no warning in the source and
#     binary packages of that second build (its .changes);
#  3. the package checks of tests/package pass on the first build's .deb;
#  4. the autopkgtest (debian/tests) passes against the first build's .deb,
#     installed on this machine (autopkgtest's null testbed: run as root).
#   scripts/package_check.sh BUILD
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "$1" && pwd)
first=$build/package
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
name=$(dpkg-parsechangelog -S Source)
version=$(dpkg-parsechangelog -S Version)
deb=$first/${name}_${version}_$arch.deb
[ -f "$deb" ] || { echo "package-check: no $deb: run make package first"; exit 1; }
clock() { date +%s; }
began=$(clock)
mark=$began
# Each step's heading tells how long the step before it took.
step() {
  local now
  now=$(clock)
  [ "$now" = "$began" ] || echo "(that took $((now - mark)) s)"
  mark=$now
  echo
  echo "=== package-check: $*"
}

work=$(mktemp -d /tmp/sillonet-rebuild.XXXXXX)
trap 'rm -rf "$work"' EXIT

step "second build, elsewhere (source and binary)"
second=$work/another/folder
(umask 0002 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 LANG=C.UTF-8 \
  bash scripts/package.sh "$second" --build=full)

step "the two builds give the same bytes"
differ=0
for a in "$first"/*.deb; do
  b=$second/$(basename "$a")
  sha256sum "$a" "$b" 2>/dev/null || true
  if [ ! -f "$b" ] || ! cmp "$a" "$b"; then
    differ=1
    if command -v diffoscope >/dev/null && [ -f "$b" ]; then
      diffoscope --text - "$a" "$b" | head -n 400 || true
    fi
  fi
done
[ $differ -eq 0 ] || { echo "FAIL: the two builds differ"; exit 1; }
echo "identical: $(cd "$first" && ls -1 ./*.deb | tr '\n' ' ')"

step "lintian --pedantic on the source and binary packages"
lintian --pedantic --info --fail-on error,warning \
  "$second/${name}_${version}_$arch.changes"
echo "lintian: no error, no warning"

step "package checks on $(basename "$deb")"
scratch=$work/checks
mkdir -p "$scratch/root"
cp "$deb" "$scratch/sillonet.deb"
dpkg-deb -x "$deb" "$scratch/root"
export LC_ALL=C.UTF-8
sh tests/package/package_layout.sh "$scratch"
sh tests/package/package_libraries.sh "$scratch/root"
sh tests/package/package_lintian.sh "$deb"

step "autopkgtest against the installed package"
was_installed=$(dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -c 'install ok installed' || true)
status=0
# The tests come from the sources, without the first build's products.
tests_tree=$work/tests/$name-$version
mkdir -p "$tests_tree"
tar -C "$first/$name-$version" --exclude='./obj-*' --exclude="./debian/$name" \
  --exclude='./debian/.debhelper' -cf - . | tar -C "$tests_tree" -xf -
autopkgtest --output-dir "$work/autopkgtest" "$deb" "$tests_tree/" -- null || status=$?
cp "$work/autopkgtest/log" "$build/autopkgtest.log" 2>/dev/null || true
# Leave the machine as it was found: the package goes again unless it was there.
if [ "$was_installed" = 0 ] && dpkg-query -W "$name" >/dev/null 2>&1; then
  env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 purge -y -q "$name" >/dev/null
fi
echo "autopkgtest: exit status $status"
[ $status -eq 0 ] || { echo "FAIL: the autopkgtest failed (log: $build/autopkgtest.log)"; exit 1; }
step "done: $(($(clock) - began)) s in all"
echo "package-check: all good"
