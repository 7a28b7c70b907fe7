#!/usr/bin/env bash
# Builds the Debian package as Debian does, with dpkg-buildpackage, from a
# clean copy of the sources: the files git knows, committed or not, without
# any build folder. The copy, the build and its results stay in OUT.
#   scripts/package.sh OUT [dpkg-buildpackage options...]
# With no options the binary package alone is built (-b). JOBS (default: every
# core) is how many compilers run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$1
shift
[ $# -gt 0 ] || set -- -b

name=$(dpkg-parsechangelog -S Source)
version=$(dpkg-parsechangelog -S Version)
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
tree=$out/$name-$version

# Tracked files and new ones, but not what .gitignore names (build/...).
mkdir -p "$tree"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  tar --null --files-from=- -cf - | tar -xf - -C "$tree"

echo "package: dpkg-buildpackage -us -uc $* in $tree"
(cd "$tree" && dpkg-buildpackage -us -uc -J"${JOBS:-$(nproc)}" "$@") >"$out/build.log" 2>&1 ||
  { tail -n 60 "$out/build.log"; echo "package: failed, see $out/build.log"; exit 1; }
ls -1 "$out"/*.deb
