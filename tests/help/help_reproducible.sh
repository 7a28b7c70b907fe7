#!/bin/sh
# The help file's bytes depend on its pages alone: two compilations in
# folders of different depth, under different environments and at different
# times of day, stamped from the same SOURCE_DATE_EPOCH, are identical, and
# carry that time of day. A file that is not a compiled help file is refused
# and left as it was.
#   help_reproducible.sh CHMCMD CHMSTAMP HELP_SOURCE_DIR SCRATCH_DIR
set -eu
chmcmd=$1
chmstamp=$2
pages=$3
scratch=$4
rm -rf "$scratch"
first=$scratch/a
second=$scratch/a-much-longer-folder-name/and/deeper
mkdir -p "$first" "$second"
cp -R "$pages"/. "$first"
cp -R "$pages"/. "$second"

# 2004-01-01 11:00:00 UTC: 39,600,000 ms into the day, 0x025C3F80.
epoch=1072954800
(cd "$first" && env -i PATH="$PATH" "$chmcmd" --verbosity 1 Sillonet.hhp >/dev/null)
(cd "$first" && SOURCE_DATE_EPOCH=$epoch "$chmstamp" Sillonet.chm)
sleep 1
(cd "$second" && env -i PATH="$PATH" TZ=Pacific/Auckland LC_ALL=C.UTF-8 \
    PADDING=$(printf '%04096d' 0) "$chmcmd" --verbosity 1 Sillonet.hhp >/dev/null)
(cd "$second" && SOURCE_DATE_EPOCH=$epoch "$chmstamp" Sillonet.chm)

if ! cmp "$first/Sillonet.chm" "$second/Sillonet.chm"; then
    echo "FAIL: two compilations of the same pages differ:"
    cmp -l "$first/Sillonet.chm" "$second/Sillonet.chm" | head -20
    exit 1
fi
stamp=$(od -An -tx1 -j16 -N4 "$first/Sillonet.chm" | tr -d ' \n')
[ "$stamp" = 025c3f80 ] || { echo "FAIL: header time stamp $stamp, expected 025c3f80"; exit 1; }

printf 'not a help file, but long enough to hold a header of ninety-six bytes or more..........\n' >"$scratch/plain"
cp "$scratch/plain" "$scratch/plain.orig"
if "$chmstamp" "$scratch/plain" 2>"$scratch/err"; then
    echo "FAIL: chmstamp accepted a plain file"; exit 1
fi
grep -q 'chmstamp:' "$scratch/err" || { echo "FAIL: no message for a plain file"; exit 1; }
cmp -s "$scratch/plain" "$scratch/plain.orig" || { echo "FAIL: chmstamp changed a plain file"; exit 1; }
if SOURCE_DATE_EPOCH=soon "$chmstamp" "$first/Sillonet.chm" 2>/dev/null; then
    echo "FAIL: chmstamp accepted a SOURCE_DATE_EPOCH that is not a number"; exit 1
fi
echo "help file reproducible"
