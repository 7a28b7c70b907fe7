#!/usr/bin/env bash
# Pictures of the windows under Xvfb with a window manager (openbox), at scale
# 1 and 2, into <build>/screenshots.
set -euo pipefail
build=${1:-build}
out="$build/screenshots"
mkdir -p "$out"
rm -f "$out"/*.png
tool="$build/app/sillonet_screenshots"
# No recovery copy of the user's is met or left behind.
XDG_STATE_HOME=$(mktemp -d)
export XDG_STATE_HOME
trap 'rm -rf "$XDG_STATE_HOME"' EXIT
shoot() {
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    # A window mapped before the window manager runs gets no frame: wait until
    # openbox has announced itself on the root window.
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
      sleep 0.1
    done
    "$@"
    kill $wm 2>/dev/null || true
  ' shoot "$@"
}
LC_ALL=fr_FR.UTF-8 shoot "$tool" "$out"
LC_ALL=fr_FR.UTF-8 QT_SCALE_FACTOR=2 shoot "$tool" "$out" "-x2"
echo "screenshots: written to $out"
