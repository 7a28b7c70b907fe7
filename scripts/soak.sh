#!/usr/bin/env bash
# The random soak over the real main window, for as long as asked.
# Usage: scripts/soak.sh BUILD MINUTES [SEED]
# Without a seed it picks one and prints it; the same seed replays the same
# steps (add SOAK_STEPS=n to stop right after the step that failed).
set -euo pipefail

BUILD=${1:-build}
MINUTES=${2:-30}
SEED=${3:-}
SOAK=$BUILD/tests/tst_soak
[[ -x $SOAK ]] || { echo "soak: $SOAK is missing; build first" >&2; exit 1; }
[[ -n $SEED ]] || SEED=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')

echo "soak: seed $SEED for $MINUTES min (replay: make soak MINUTES=$MINUTES SEED=$SEED)"
XDG_RUNTIME_DIR=$(mktemp -d)
XDG_STATE_HOME=$(mktemp -d)
trap 'rm -rf "$XDG_RUNTIME_DIR" "$XDG_STATE_HOME"' EXIT
set +e
XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR XDG_STATE_HOME=$XDG_STATE_HOME QT_QPA_PLATFORM=offscreen LC_ALL=fr_FR.UTF-8 \
    QTEST_FUNCTION_TIMEOUT=$(((MINUTES * 60 + 300) * 1000)) \
    SOAK_SEED=$SEED SOAK_SECONDS=$((MINUTES * 60)) "$SOAK" -maxwarnings 0 2>&1 |
    grep --line-buffered -v -e 'does not support' -e 'XDG_RUNTIME_DIR'
status=${PIPESTATUS[0]}
set -e
if [[ $status -ne 0 ]]; then
    echo "soak: FAILED with seed $SEED (status $status)" >&2
    exit 1
fi
echo "soak: seed $SEED passed"
