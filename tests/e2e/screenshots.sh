#!/usr/bin/env bash
# Takes the pictures of the windows under Xvfb with a window manager, as a user
# sees them, and checks that each came out whole.
set -euo pipefail
build=$1
command -v identify >/dev/null || { echo "SKIP: identify (imagemagick) is missing"; exit 0; }
bash "$(dirname "$0")/../../scripts/screenshots.sh" "$build"
out="$build/screenshots"
check() { # name min-width min-height
  local size
  size=$(identify -format '%w %h' "$out/$1")
  read -r w h <<<"$size"
  if (( w < $2 || h < $3 )); then
    echo "FAIL: $1 is ${w}x${h}, expected at least $2x$3"; exit 1
  fi
  echo "ok: $1 ${w}x${h}"
}
check main.png 537 404
check main-x2.png 1074 808
check save.png 200 150
check confirm.png 150 60
check about.png 294 268
check help.png 300 200
