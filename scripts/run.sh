#!/usr/bin/env bash
# Starts the program. Without a display it runs on a virtual one (Xvfb) for a
# few seconds, saves a picture of the window, and says where it is.
set -euo pipefail
build=${1:-build}
exe="$build/app/sillonet"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe"
fi
echo "run: no display; starting Sillonet on a virtual display for a picture"
bash "$(dirname "$0")/screenshots.sh" "$build"
