#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Checks first and installs only what is missing, so a second run is quick.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-l10n-tools
  libchm-dev libcups2-dev libxdamage-dev fp-utils
  # run
  qt6-qpa-plugins qt6-translations-l10n libqt6svg6 fonts-wine fonts-dejavu-core locales libc-l10n
  # test and look
  xvfb xauth openbox x11-utils xdotool imagemagick poppler-utils
  cups-daemon cups-client e2fsprogs libclang-rt-14-dev clang llvm
  dpkg-dev fakeroot lintian desktop-file-utils appstream librsvg2-bin file
  # the Debian package: its checks (its Build-Depends come from debian/control)
  autopkgtest diffoscope-minimal
  at-spi2-core python3-pyatspi dbus-x11 time
  # music players that must find the tracks of a saved playlist
  mpv vlc-bin vlc-plugin-base
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Another install holding the package manager's lock is waited for, rather
# than failing the whole command at once.
apt_get() {
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 "$@"
}
updated=no
update_once() {
  if [ $updated = no ]; then apt_get update; updated=yes; fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "deps: about to install: ${missing[*]}"
  update_once
  apt_get install -y --no-install-recommends "${missing[@]}"
else
  echo "deps: every package is already installed"
fi

# The package's Build-Depends, as debian/control lists them.
cd "$(dirname "$0")/.."
if ! unmet=$(dpkg-checkbuilddeps 2>&1); then
  echo "deps: the package's build needs: ${unmet#*: Unmet build dependencies: }"
  update_once
  apt_get build-dep -y --no-install-recommends ./
fi

# French system messages (strerror) need the French locale generated.
if ! locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
  echo "deps: generating the fr_FR.UTF-8 locale"
  as_root sed -i 's/^# *\(fr_FR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^fr_FR.UTF-8 UTF-8' /etc/locale.gen || echo 'fr_FR.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen
fi
