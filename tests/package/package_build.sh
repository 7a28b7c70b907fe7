#!/bin/sh
# Builds the Debian package from the build tree's own CPack configuration and
# extracts it into a scratch root.
#   package_build.sh BUILD_DIR SCRATCH_DIR
set -eu
build=$1
scratch=$2

rm -rf "$scratch"
mkdir -p "$scratch/root"

# Only what the package holds; usually already up to date.
cmake --build "$build" --target sillonet sillonet_help_file sillonet_package_docs >"$scratch/build.log" 2>&1 ||
    { cat "$scratch/build.log"; exit 1; }

# cpack's usual install step first builds the whole tree (its preinstall
# target); run the tree's install script instead, so that the package holds
# what is built and takes seconds.
cp "$build/CPackConfig.cmake" "$scratch/CPackConfig.cmake"
cat >>"$scratch/CPackConfig.cmake" <<CONFIG
set(CPACK_INSTALL_CMAKE_PROJECTS "")
set(CPACK_INSTALL_SCRIPTS "$scratch/install.cmake")
set(CPACK_PACKAGE_DIRECTORY "$scratch/out")
CONFIG
cat >"$scratch/install.cmake" <<SCRIPT
set(CMAKE_INSTALL_PREFIX "\${CPACK_PACKAGING_INSTALL_PREFIX}")
set(CMAKE_INSTALL_DO_STRIP "\${CPACK_STRIP_FILES}")
include("$build/cmake_install.cmake")
SCRIPT

(cd "$scratch" && cpack --config CPackConfig.cmake -G DEB) >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; exit 1; }

set -- "$scratch"/out/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || { echo "expected one package, found: $*"; exit 1; }
mv "$1" "$scratch/sillonet.deb"
dpkg-deb -x "$scratch/sillonet.deb" "$scratch/root"
echo "built and extracted $(basename "$1")"
