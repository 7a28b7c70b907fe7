#!/usr/bin/env bash
# Runs every benchmark, one at a time, and prints one summary table.
# Usage: scripts/bench.sh [BUILD]   (the build folder, "build" by default)
set -euo pipefail

BUILD=${1:-build}
BENCH=$BUILD/bench
APP=$BUILD/app/sillonet
RUNS=${BENCH_RUNS:-15}
for tool in "$APP" "$BENCH/bench_startup" "$BENCH/bench_bare" "$BENCH/bench_entry" "$BENCH/bench_keystroke" "$BENCH/bench_paste" "$BENCH/bench_recovery"; do
    [[ -x $tool ]] || { echo "bench: $tool is missing; build first" >&2; exit 1; }
done

# Both programs start in the same surroundings, and Qt stays quiet about them.
# A state folder of their own: no recovery copy of the user's is met or left.
XDG_RUNTIME_DIR=$(mktemp -d)
XDG_STATE_HOME=$(mktemp -d)
export XDG_RUNTIME_DIR XDG_STATE_HOME LC_ALL=fr_FR.UTF-8
trap 'rm -rf "$XDG_RUNTIME_DIR" "$XDG_STATE_HOME"' EXIT
OUT=$BENCH/results.txt
: >"$OUT"

run() {
    local name=$1
    shift
    echo "bench: $name" >&2
    if ! "$@" >"$BENCH/$name.log" 2>"$BENCH/$name.err"; then
        echo "bench: $name failed, see $BENCH/$name.err" >&2
        return 0
    fi
    grep -E '^[a-z0-9_]+=' "$BENCH/$name.log" >>"$OUT" || true
}

run startup_offscreen "$BENCH/bench_startup" offscreen "$RUNS" "$APP" "$BENCH/bench_bare"
if command -v xvfb-run >/dev/null; then
    run startup_x11 xvfb-run -a -s "-screen 0 1024x768x24" \
        "$BENCH/bench_startup" x11 "$RUNS" "$APP" "$BENCH/bench_bare"
fi
QT_QPA_PLATFORM=offscreen run save "$BENCH/bench_save"
QT_QPA_PLATFORM=offscreen run print "$BENCH/bench_print"
QT_QPA_PLATFORM=offscreen run help "$BENCH/bench_help"
QT_QPA_PLATFORM=offscreen run memory "$BENCH/bench_memory"
QT_QPA_PLATFORM=offscreen run entry "$BENCH/bench_entry"
QT_QPA_PLATFORM=offscreen run keystroke "$BENCH/bench_keystroke"
QT_QPA_PLATFORM=offscreen run paste "$BENCH/bench_paste"
QT_QPA_PLATFORM=offscreen run open "$BENCH/bench_open"
QT_QPA_PLATFORM=offscreen run recovery "$BENCH/bench_recovery"

declare -A v
# Qt programs print in the user's locale, which may write a decimal comma.
while IFS='=' read -r key value; do v[$key]=${value/,/.}; done <"$OUT"
get() { echo "${v[$1]:-n/a}"; }

# verdict VALUE OP LIMIT
verdict() {
    [[ $1 == n/a ]] && { echo "n/a"; return; }
    LC_ALL=C awk -v a="$1" -v b="$3" -v op="$2" 'BEGIN { ok = (op == "<=") ? a <= b : a >= b; print ok ? "ok" : "MISSED" }'
}

row() { printf '| %-22s | %-26s | %-22s | %-7s | %-12s | %-6s |\n' "$@"; }
fmt() { [[ $1 == n/a ]] && echo n/a || LC_ALL=C printf "%.${2:-2}f" "$1"; }

echo
row "benchmark" "program (median, IQR%)" "anchor (median)" "ratio" "target" "result"
row "----------------------" "--------------------------" "----------------------" "-------" "------------" "------"
for mode in offscreen x11; do
    p=startup_${mode}
    row "start-up, $mode" "$(fmt "$(get ${p}_program_ms_median)") ms ($(fmt "$(get ${p}_program_ms_spread_pct)" 0)%)" \
        "$(fmt "$(get ${p}_anchor_ms_median)") ms" "$(fmt "$(get ${p}_ratio)")" "ratio <= 1.10" \
        "$(verdict "$(get ${p}_ratio)" "<=" 1.10)"
    m=memory_${mode}
    row "peak memory, $mode" "$(fmt "$(get ${m}_program_mib_median)" 1) MiB" \
        "$(fmt "$(get ${m}_anchor_mib_median)" 1) MiB" "$(fmt "$(get ${m}_ratio)")" "ratio <= 1.10" \
        "$(verdict "$(get ${m}_ratio)" "<=" 1.10)"
done
row "memory per line" "$(fmt "$(get memory_per_line_bytes)" 0) B/line" \
    "$(fmt "$(get memory_per_line_text_bytes)" 0) B of text" "$(fmt "$(get memory_per_line_ratio)" 1)" \
    "linear" "$(LC_ALL=C awk -v l="$(get memory_per_line_linearity)" 'BEGIN { print (l != "n/a" && l <= 1.5) ? "ok" : "check" }')"
# The save's target is the program's own time (beyond the bare write), within
# one frame and growing in proportion; the ratio to the bare write is shown
# for information.
row "save 100,000 lines" "$(fmt "$(get save_program_ms_median)") ms ($(fmt "$(get save_program_ms_spread_pct)" 0)%)" \
    "$(fmt "$(get save_anchor_ms_median)") ms (QSaveFile)" "$(fmt "$(get save_ratio)")" "own <= 16 ms" \
    "$(verdict "$(get save_own_ms_median)" "<=" 16)"
row "save, own time" "$(fmt "$(get save_own_ms_median)") ms (100,000 lines)" \
    "$(fmt "$(get save_own_small_ms_median)") ms (10,000)" "$(fmt "$(get save_own_growth)")" "linear" \
    "$(LC_ALL=C awk -v g="$(get save_own_growth)" 'BEGIN { print (g != "n/a" && g <= 1.5) ? "ok" : "check" }')"
row "print, per page" "$(fmt "$(get print_10000_ms_per_page_median)") ms (10,000 lines)" \
    "$(fmt "$(get print_1000_ms_per_page_median)") ms (1,000)" "$(fmt "$(get print_ratio)")" "ratio <= 1.2" \
    "$(verdict "$(get print_ratio)" "<=" 1.2)"
row "help, default topic" "$(fmt "$(get help_program_ms_median)") ms ($(fmt "$(get help_program_ms_spread_pct)" 0)%)" \
    "$(fmt "$(get help_anchor_ms_median)") ms (chmlib)" "$(fmt "$(get help_ratio)" 1)" "<= 100 ms" \
    "$(verdict "$(get help_program_ms_median)" "<=" 100)"
row "entry step, 100,000" "$(fmt "$(get entry_100000_median_ms)" 3) ms, max $(fmt "$(get entry_100000_max_ms)" 1)" \
    "(100 lines)" "$(fmt "$(get entry_ratio)")" "1 ms, 16, 2" \
    "$( [[ $(verdict "$(get entry_100000_median_ms)" "<=" 1) == ok && $(verdict "$(get entry_100000_max_ms)" "<=" 16) == ok && $(verdict "$(get entry_ratio)" "<=" 2) == ok ]] && echo ok || echo MISSED)"
row "key in list, 100,000" "$(fmt "$(get keystroke_100000_median_ms)" 3) ms, max $(fmt "$(get keystroke_100000_max_ms)" 1)" \
    "$(fmt "$(get keystroke_100_median_ms)" 3) ms (100 lines)" "$(fmt "$(get keystroke_ratio)")" "1 ms, 2" \
    "$( [[ $(verdict "$(get keystroke_100000_median_ms)" "<=" 1) == ok && $(verdict "$(get keystroke_ratio)" "<=" 2) == ok ]] && echo ok || echo MISSED)"
row "key in list, 10,000" "$(fmt "$(get keystroke_10000_median_ms)" 3) ms, max $(fmt "$(get keystroke_10000_max_ms)" 1)" \
    "max $(fmt "$(get keystroke_100_max_ms)" 1) ms (100 lines)" "" "" ""
# The copy is written while the loop is idle, between a user's actions, or at
# most once a second while typing by hand. Its own processor time (beyond the
# bare write and its flush to disk) is mostly Qt's: the document's raw text,
# the list with its line ends, and UTF-8; none of the three can be skipped
# without a second way of writing the list. A pause under 50 ms between keys
# goes unfelt (a key's echo is read as immediate well within 100 ms), so a
# list of 100,000 lines, far beyond a box of CDs, stays within that; a frame
# (16 ms) is what shorter lists take.
own_recovery=$(get recovery_100000_own_cpu_ms_median)
row "recovery copy, 100" "$(fmt "$(get recovery_100_program_ms_median)" 3) ms" \
    "$(fmt "$(get recovery_100_anchor_ms_median)" 3) ms (QSaveFile)" \
    "$(fmt "$(get recovery_100_own_cpu_ms_median)" 3) own CPU" "" ""
row "recovery copy, 100,000" "$(fmt "$(get recovery_100000_program_ms_median)") ms ($(fmt "$(get recovery_100000_program_ms_spread_pct)" 0)%)" \
    "$(fmt "$(get recovery_100000_anchor_ms_median)") ms (QSaveFile)" "$(fmt "$own_recovery") own CPU" \
    "own CPU <= 50 ms" "$(verdict "$own_recovery" "<=" 50)"
# paste_row LABEL NAME: CPU time at 20,000 and 1,000,000 characters, and the
# ratio of their costs per character.
paste_row() {
    row "$1" "$(fmt "$(get paste_${2}_large_ms)" 0) ms (1,000,000 chars)" \
        "$(fmt "$(get paste_${2}_small_ms)" 1) ms (20,000)" "$(fmt "$(get paste_${2}_ratio)")" \
        "${3:-ratio <= 2}" "$( [[ -z ${3:-} ]] && verdict "$(get paste_${2}_ratio)" "<=" 2)"
}
paste_row "paste, title field" title
paste_row "paste, number field" number
paste_row "paste, unlocked list" list
paste_row "entry of a long title" entry
paste_row "paste, no-break title" nbsp_title
paste_row "entry, no-break title" nbsp_entry
paste_row "paste, plain QLineEdit" anchor "(anchor)"
# Linear as the paste rows count it (cost per line at most twice): the text
# document files its blocks in a balanced tree, so each line costs a little
# more in a longer list.
row "open 100,000 lines" "$(fmt "$(get open_100000_ms_median)") ms ($(fmt "$(get open_100000_ms_spread_pct)" 0)%)" \
    "$(fmt "$(get open_10000_ms_median)") ms (10,000 lines)" "$(fmt "$(get open_ratio)")" "<= 500 ms, 2" \
    "$( [[ $(verdict "$(get open_100000_ms_median)" "<=" 500) == ok && $(verdict "$(get open_ratio)" "<=" 2) == ok ]] && echo ok || echo MISSED)"
echo
echo "bench: figures in $OUT, logs in $BENCH/*.log"
