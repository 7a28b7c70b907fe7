#!/usr/bin/env bash
# Runs the contrast check on a real X server (Xvfb with openbox) twice: under
# the default light look, then under a dark KDE colour scheme that only this
# run sees (a private HOME with its own kdeglobals). Qt reads kdeglobals on a
# real display only, and only in a KDE session of version 5 or later.
set -euo pipefail
exe=$1
pictures=$2
here=$(cd "$(dirname "$0")" && pwd)
desktop="$here/../../scripts/with-desktop.sh"
mkdir -p "$pictures"
rm -f "$pictures"/*.png
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run() { # scheme, then environment assignments
  local scheme=$1
  shift
  mkdir -p "$scratch/$scheme/.config"
  env -u QT_QPA_PLATFORMTHEME -u QT_STYLE_OVERRIDE -u XDG_CURRENT_DESKTOP -u KDE_SESSION_VERSION \
    -u DESKTOP_SESSION -u GTK_THEME -u XDG_CONFIG_DIRS \
    HOME="$scratch/$scheme" XDG_CONFIG_HOME="$scratch/$scheme/.config" \
    QT_QPA_PLATFORM=xcb CONTRAST_SCHEME="$scheme" CONTRAST_PICTURES="$pictures" "$@" \
    bash "$desktop" "$exe"
}

run light
mkdir -p "$scratch/dark/.config"
cp "$here/breeze-dark.kdeglobals" "$scratch/dark/.config/kdeglobals"
run dark XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5
echo "contrast: pictures in $pictures"
