#!/usr/bin/env bash
# Pictures of the windows under Xvfb with a window manager (openbox), at scale
# 1 and 2, into <build>/screenshots.
set -euo pipefail
build=${1:-build}
out="$build/screenshots"
desktop="$(dirname "$0")/with-desktop.sh"
mkdir -p "$out"
rm -f "$out"/*.png
tool="$build/app/sillonet_screenshots"
# No recovery copy of the user's is met or left behind.
XDG_STATE_HOME=$(mktemp -d)
export XDG_STATE_HOME
trap 'rm -rf "$XDG_STATE_HOME"' EXIT
LC_ALL=fr_FR.UTF-8 bash "$desktop" "$tool" "$out"
LC_ALL=fr_FR.UTF-8 QT_SCALE_FACTOR=2 bash "$desktop" "$tool" "$out" "-x2"
echo "screenshots: written to $out"
