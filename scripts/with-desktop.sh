#!/usr/bin/env bash
# Runs a command on a virtual display of its own (Xvfb) with a window manager
# (openbox), once the manager has announced itself on the root window: a window
# mapped before it runs gets neither frame nor focus, which no user's desktop
# would give it. Exits with the command's status.
#   bash scripts/with-desktop.sh [--screen 1280x1024x24] [--any-user] command [argument...]
# --any-user lets every local user's programs onto the display (no X
# authority), for a command that starts programs under another user id.
# The server picks a free display number itself, so that runs started at the
# same moment (parallel tests, other users) never race for one. A missing tool
# is said with "SKIP:" and status 77; a display or a window manager that does
# not come up is a failure.
set -euo pipefail
screen=1280x1024x24
server_access=()
while (($# > 0)); do
  case $1 in
  --screen) screen=$2; shift 2 ;;
  --any-user) server_access=(-ac); shift ;;
  *) break ;;
  esac
done
(($# > 0)) || { echo "usage: $0 [--screen WxHxD] [--any-user] command [argument...]" >&2; exit 2; }
for tool in Xvfb xauth mcookie openbox xprop; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

scratch=$(mktemp -d)
xvfb=
wm=
finish() {
  local pid
  for pid in $wm $xvfb; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap finish EXIT

# Polls the condition every tenth of a second, for 30 s at most.
wait_for() { # what, then the condition's command
  local what=$1 deadline=$((SECONDS + 30))
  shift
  until "$@"; do
    if ((SECONDS >= deadline)); then
      echo "with-desktop: $what did not come up" >&2
      return 1
    fi
    sleep 0.1
  done
}

# The server takes its cookie from the authority file whatever display the
# entry names; clients look it up by the display it then chose.
export XAUTHORITY=$scratch/authority
cookie=$(mcookie)
touch "$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add :0 . "$cookie"
# No reset when the last client leaves: a probe that ends just before the
# window manager connects would otherwise pull the server from under it.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset -auth "$XAUTHORITY" "${server_access[@]}" \
  3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
server_up() {
  [[ -s $scratch/display ]] && return 0
  kill -0 "$xvfb" 2>/dev/null && return 1
  echo "with-desktop: Xvfb ended:" >&2
  cat "$scratch/xvfb.log" >&2
  exit 1
}
wait_for "the virtual display" server_up || { cat "$scratch/xvfb.log" >&2; exit 1; }
DISPLAY=:$(tr -d '[:space:]' <"$scratch/display")
export DISPLAY
xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"

openbox >/dev/null 2>&1 &
wm=$!
manager_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
wait_for "the window manager" manager_up

status=0
"$@" || status=$?
exit $status
