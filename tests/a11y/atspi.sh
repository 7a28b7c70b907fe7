#!/usr/bin/env bash
# Starts the program on a virtual display of its own (scripts/with-desktop.sh),
# on a private session bus with the accessibility bus running, and reads its
# accessible tree as a screen reader would. A tool that is not installed skips
# the test; a bus that does not come up although its tools are there fails it.
set -uo pipefail
exe=$1
here=$(dirname "$0")
for need in dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher; do
  command -v "$need" >/dev/null || [ -x "$need" ] || { echo "SKIP: $need is missing"; exit 0; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is missing"; exit 0; }
export LC_ALL=fr_FR.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
exec bash "$here/../../scripts/with-desktop.sh" --screen 1024x768x24 dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  bus=$!
  deadline=$((SECONDS + 30))
  until dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
      org.a11y.Bus.GetAddress >/dev/null 2>&1; do
    if ((SECONDS >= deadline)) || ! kill -0 $bus 2>/dev/null; then
      echo "FAIL: the accessibility bus did not come up"
      kill $bus 2>/dev/null
      exit 1
    fi
    sleep 0.1
  done
  "$1" >/dev/null 2>&1 &
  app=$!
  /usr/bin/python3 "$2"
  status=$?
  kill $app $bus 2>/dev/null
  wait $app 2>/dev/null
  exit $status
' atspi "$exe" "$here/atspi_tree.py"
