#!/bin/sh
# The extracted package: the link, the program beside its help file, the
# desktop integration, the manual page and the control fields.
#   package_layout.sh SCRATCH_DIR   (as left by package_build.sh)
set -eu
scratch=$1
root=$scratch/root
id=org.sillonet.Sillonet
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

link=$root/usr/bin/sillonet
if [ -L "$link" ]; then
    case $(readlink "$link") in
        /*) fail "usr/bin/sillonet is an absolute link: $(readlink "$link")" ;;
    esac
else
    fail "usr/bin/sillonet is not a symbolic link"
fi

# The program looks for its help file in its own folder.
private=$root/usr/lib/sillonet
[ -f "$private/sillonet" ] && [ -x "$private/sillonet" ] || fail "no executable usr/lib/sillonet/sillonet"
[ "$(head -c 4 "$private/Sillonet.chm" 2>/dev/null)" = ITSF ] ||
    fail "usr/lib/sillonet/Sillonet.chm missing or not a compiled help file"

share=$root/usr/share
[ -f "$share/applications/$id.desktop" ] || fail "no desktop entry"
[ -f "$share/metainfo/$id.metainfo.xml" ] || fail "no metainfo"
grep -qx "Icon=$id" "$share/applications/$id.desktop" 2>/dev/null || fail "desktop entry names another icon"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$share/metainfo/$id.metainfo.xml" 2>/dev/null ||
    fail "metainfo does not launch the desktop entry"
for size in 16 32 48; do
    png=$share/icons/hicolor/${size}x$size/apps/$id.png
    file -b "$png" 2>/dev/null | grep -q "PNG image data, $size x $size," || fail "icon $size missing or of another size"
done
grep -q "<svg" "$share/icons/hicolor/scalable/apps/$id.svg" 2>/dev/null || fail "no scalable icon"

man=$share/man/man1/sillonet.1.gz
gzip -t "$man" 2>/dev/null && gzip -dc "$man" | grep -q '^\.TH SILLONET 1' || fail "manual page missing or not compressed"
[ -f "$share/doc/sillonet/copyright" ] || fail "no copyright file"
gzip -t "$share/doc/sillonet/changelog.gz" 2>/dev/null || fail "no compressed changelog"

# Nothing strays outside the program's own places (no headers, no /usr/local).
stray=$(cd "$root" && find . ! -type d | grep -v -e '^\./usr/bin/sillonet$' -e '^\./usr/lib/sillonet/' -e '^\./usr/share/' || true)
[ -z "$stray" ] || fail "unexpected files: $stray"

field() { dpkg-deb -f "$scratch/sillonet.deb" "$1"; }
[ "$(field Package)" = sillonet ] || fail "package name $(field Package)"
[ "$(field Version)" = 1.0 ] || fail "version $(field Version)"
[ "$(field Section)" = sound ] || fail "section $(field Section)"
[ "$(field Recommends)" = fonts-wine ] || fail "recommends $(field Recommends)"
field Depends | grep -q 'libqt6widgets6' || fail "Depends lacks the Qt libraries: $(field Depends)"
field Depends | grep -Eq '(^|, )qt6-translations-l10n(,|$| )' || fail "Depends lacks Qt's French catalogue: $(field Depends)"

[ "$failures" -eq 0 ] || exit 1
echo "layout ok"
