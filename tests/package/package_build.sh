#!/bin/sh
# Builds the Debian package through debian/rules from what the build tree
# already holds, and extracts it into a scratch root. The package build proper
# (make package) compiles everything anew; this one reuses the build tree as
# debhelper's build folder, so that the checks take seconds.
#   package_build.sh SOURCE_DIR BUILD_DIR SCRATCH_DIR
set -eu
source=$1
build=$(cd "$2" && pwd)
scratch=$3

command -v dh >/dev/null || { echo "debhelper is not installed"; exit 1; }
rm -rf "$scratch"
mkdir -p "$scratch/src" "$scratch/root"

# Only what the package holds; usually already up to date.
cmake --build "$build" --target sillonet sillonet_help_file >"$scratch/build.log" 2>&1 ||
    { cat "$scratch/build.log"; exit 1; }

# debhelper builds in obj-<host triplet> and skips its build steps for the
# packages that debhelper-build-stamp lists, so the binary steps alone run, on
# the tree. Without that list it would configure the tree for itself.
cp -R "$source/debian" "$scratch/src/debian"
ln -s "$build" "$scratch/src/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)"
(cd "$scratch/src" && dh_listpackages >debian/debhelper-build-stamp)
[ -s "$scratch/src/debian/debhelper-build-stamp" ] || { echo "no package in debian/control"; exit 1; }
(cd "$scratch/src" && debian/rules binary) >"$scratch/binary.log" 2>&1 ||
    { cat "$scratch/binary.log"; exit 1; }

set -- "$scratch"/sillonet_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || { echo "expected one package, found: $*"; exit 1; }
mv "$1" "$scratch/sillonet.deb"
dpkg-deb -x "$scratch/sillonet.deb" "$scratch/root"
echo "built and extracted $(basename "$1")"
