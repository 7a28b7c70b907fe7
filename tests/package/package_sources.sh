#!/bin/sh
# The desktop entry, the metainfo and the manual page as written.
#   package_sources.sh PACKAGING_DIR
set -eu
dir=$1
id=org.sillonet.Sillonet
desktop-file-validate "$dir/$id.desktop"
# Fails on warnings as well as errors; pedantic notes pass.
appstreamcli validate --no-net "$dir/$id.metainfo.xml"
warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$dir/sillonet.1" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "FAIL: manual page warnings:"; echo "$warnings"; exit 1; }
echo "sources ok"
