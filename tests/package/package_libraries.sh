#!/bin/sh
# The extracted program starts from the link: the link leads to it and every
# library it needs is found on this system.
#   package_libraries.sh ROOT
set -eu
root=$1
exe=$root/usr/lib/sillonet/sillonet

target=$(readlink -f "$root/usr/bin/sillonet")
[ "$target" = "$(readlink -f "$exe")" ] || { echo "FAIL: usr/bin/sillonet leads to $target"; exit 1; }

libs=$(ldd "$target") || { echo "FAIL: ldd refused $target"; exit 1; }
if echo "$libs" | grep -q 'not found'; then
    echo "FAIL: unresolved libraries:"
    echo "$libs" | grep 'not found'
    exit 1
fi
# Built with a search path of its own it could pick up stray copies.
if readelf -d "$target" | grep -q -e RPATH -e RUNPATH; then
    echo "FAIL: the program carries a library search path"
    exit 1
fi
echo "libraries ok: $(echo "$libs" | grep -c '=>') resolved"
