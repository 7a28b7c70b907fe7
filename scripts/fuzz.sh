#!/usr/bin/env bash
# Fuzzes the help engine's reading path: bash scripts/fuzz.sh [seconds]
# (default 60). Builds the fuzz preset (build-fuzz, clang), seeds the corpus
# with our own help file, and fails when the fuzzer finds a crash, a leak or a
# hang.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"

(cd "$root" && cmake --preset fuzz -B "$build" >/dev/null)
cmake --build "$build" --target fuzz_chm sillonet_help_file -j2

corpus="$build/fuzz-corpus/chm"
artifacts="$build/fuzz-artifacts/"
mkdir -p "$corpus" "$artifacts"
cp "$build/app/Sillonet.chm" "$corpus/seed-Sillonet.chm"

"$build/helpviewer/fuzz/fuzz_chm" "$corpus" \
  -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$artifacts" -print_final_stats=1
