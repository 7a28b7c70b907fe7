#!/bin/sh
# Redraws every committed picture from its drawing, so that the build itself
# needs no converter. Needs rsvg-convert (librsvg2-bin) and python3.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
res=$(dirname "$here")

svg() { rsvg-convert -w "$2" -h "$2" "$1" -o "$3"; }

svg "$res/icons/sillonet.svg" 32 "$res/icons/sillonet-32.png"
svg "$res/icons/sillonet.svg" 48 "$res/icons/sillonet-48.png"
python3 "$here/icon16.py" "$res/icons/sillonet-16.png"

for name in new print save copy help quit; do
    svg "$here/toolbar/$name.svg" 16 "$res/toolbar/$name.png"
    svg "$here/toolbar/$name.svg" 32 "$res/toolbar/$name@2x.png"
done
