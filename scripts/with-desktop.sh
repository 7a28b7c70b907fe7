#!/usr/bin/env bash
# Runs a command on a virtual display of its own (Xvfb) with a window manager
# (openbox), once the manager has announced itself on the root window: a window
# mapped before it runs gets neither frame nor focus, which no user's desktop
# would give it. Exits with the command's status.
#   bash scripts/with-desktop.sh [--screen 1280x1024x24] [--any-user] command [argument...]
# --any-user lets every local user's programs onto the display (no X
# authority), for a command that starts programs under another user id.
# A missing tool is said with "SKIP:" and status 77; a window manager that does
# not come up is a failure.
set -euo pipefail
screen=1280x1024x24
server_access=
while (($# > 0)); do
  case $1 in
  --screen) screen=$2; shift 2 ;;
  --any-user) server_access=-ac; shift ;;
  *) break ;;
  esac
done
(($# > 0)) || { echo "usage: $0 [--screen WxHxD] [--any-user] command [argument...]" >&2; exit 2; }
for tool in xvfb-run xauth Xvfb openbox xprop; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

exec xvfb-run -a -s "-screen 0 $screen $server_access" bash -c '
  openbox >/dev/null 2>&1 &
  wm=$!
  deadline=$((SECONDS + 30))
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    if ((SECONDS >= deadline)) || ! kill -0 "$wm" 2>/dev/null; then
      echo "with-desktop: the window manager did not come up" >&2
      kill "$wm" 2>/dev/null
      exit 1
    fi
    sleep 0.1
  done
  "$@"
  status=$?
  kill "$wm" 2>/dev/null
  wait "$wm" 2>/dev/null
  exit $status
' with-desktop "$@"
