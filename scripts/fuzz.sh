#!/usr/bin/env bash
# The fuzz targets, built in build-fuzz with clang.
#   bash scripts/fuzz.sh [seconds]          every target from its kept corpus:
#       its regression files replayed, then the help reader fuzzed for the
#       given seconds (default 60) and each other target for a quarter of them
#   bash scripts/fuzz.sh merge [target...]  what runs found, merged into the
#       kept corpora (minimized: only inputs that reach code not yet reached
#       are kept, so the corpora stay small enough for the repository)
#   bash scripts/fuzz.sh campaign [target] [executions] [minutes]  a long run
#       on every core (default chm, 10 million executions, at most a day),
#       then its executions, crashes, and the line and branch coverage of the
#       target's code under its corpus; the campaign's finds stay in
#       build-fuzz/campaign/<target>/corpus for merge
# Fails when a fuzzer finds a crash, a leak or a hang; the input is left in
# build-fuzz/fuzz-artifacts/<target>/ and belongs in the target's regressions.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
mode=run
case "${1:-}" in
merge | campaign) mode=$1; shift ;;
esac

# name: binary in the build tree, folder of its corpus, seeds and dictionary,
# regression folder, longest input.
targets=(chm html cp1252 title print playlist)
declare -A binary=(
  [chm]=fuzz/fuzz_chm [html]=fuzz/fuzz_html
  [cp1252]=fuzz/fuzz_cp1252 [title]=fuzz/fuzz_title [print]=fuzz/fuzz_print
  [playlist]=fuzz/fuzz_playlist)
declare -A home=(
  [chm]=fuzz/chm [html]=fuzz/html
  [cp1252]=fuzz/cp1252 [title]=fuzz/title [print]=fuzz/print [playlist]=fuzz/playlist)
declare -A regressions=(
  [chm]=tests/help/regressions [html]=fuzz/html/regressions
  [cp1252]=fuzz/cp1252/regressions [title]=fuzz/title/regressions
  [print]=fuzz/print/regressions [playlist]=fuzz/playlist/regressions)
declare -A max_len=([chm]=65536 [html]=16384 [cp1252]=4096 [title]=4096 [print]=4096 [playlist]=4096)

configure() { # build-dir extra-cmake-flags...
  local dir=$1
  shift
  (cd "$root" && cmake --preset fuzz -B "$dir" "$@" >/dev/null)
}

build_all() {
  configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build" -j2 --target sillonet_help_file \
    $(for t in "${targets[@]}"; do basename "${binary[$t]}"; done)
  # The help reader starts from a one-page help file and from the real one.
  mkdir -p "$build/fuzz-seeds/chm"
  cp "$build/fuzz/seeds/mini.chm" "$build/app/Sillonet.chm" "$build/fuzz-seeds/chm/"
}

# Where a target's inputs come from: its kept corpus, then its seeds.
inputs() {
  local t=$1 dir="$root/${home[$t]}"
  echo "$dir/corpus"
  if [[ $t == chm ]]; then echo "$build/fuzz-seeds/chm"; else echo "$dir/seeds"; fi
}

options() {
  local t=$1 dir="$root/${home[$t]}"
  echo -max_len="${max_len[$t]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
  [[ -f $dir/$t.dict ]] && echo -dict="$dir/$t.dict"
  return 0
}

replay() {
  local t=$1 files
  mapfile -t files < <(find "$root/${regressions[$t]}" -type f ! -name '.*' | sort)
  ((${#files[@]} == 0)) && return 0
  echo "== $t: replaying ${#files[@]} regression files"
  "$build/${binary[$t]}" $(options "$t") "${files[@]}" >"$build/fuzz-replay-$t.log" 2>&1 ||
    { cat "$build/fuzz-replay-$t.log"; return 1; }
}

fuzz() { # target seconds
  local t=$1 seconds=$2 work="$build/fuzz-corpus/$1" artifacts="$build/fuzz-artifacts/$1/"
  mkdir -p "$work" "$artifacts"
  echo "== $t: fuzzing for $seconds s"
  local log="$build/fuzz-$t.log" status=0
  "$build/${binary[$t]}" "$work" $(inputs "$t") $(options "$t") \
    -max_total_time="$seconds" -artifact_prefix="$artifacts" >"$log" 2>&1 || status=$?
  grep -E '^(stat::|==|SUMMARY|#[0-9]+ +(INITED|DONE))|ERROR|Test unit written' "$log" || true
  return "$status"
}

merge() { # target
  local t=$1 kept="$root/${home[$1]}/corpus" found=()
  for d in "$build/fuzz-corpus/$t" "$build/campaign/$t/corpus"; do
    [[ -d $d ]] && found+=("$d")
  done
  mkdir -p "$kept"
  echo "== $t: merging ${found[*]:-nothing new} into ${home[$t]}/corpus"
  "$build/${binary[$t]}" -merge=1 -use_counters=0 $(options "$t") "$kept" $(inputs "$t" | tail -n 1) "${found[@]}" \
    >"$build/fuzz-merge-$t.log" 2>&1 || { tail -n 20 "$build/fuzz-merge-$t.log"; return 1; }
  grep -E '^MERGE-OUTER: [0-9]+ new files' "$build/fuzz-merge-$t.log" || true
}

campaign() { # target executions minutes
  local t=$1 runs=$2 seconds=$(($3 * 60)) dir="$build/campaign/$1" jobs
  jobs=$(nproc)
  mkdir -p "$dir/corpus" "$dir/artifacts"
  echo "== $t: $runs executions on $jobs cores, for $3 minutes at most"
  (cd "$dir" && rm -f fuzz-*.log &&
    nice -n 19 "$build/${binary[$t]}" "$dir/corpus" $(inputs "$t") $(options "$t") \
      -jobs="$jobs" -workers="$jobs" -runs=$((runs / jobs)) -max_total_time="$seconds" \
      -artifact_prefix="$dir/artifacts/" \
      >"$dir/campaign.log" 2>&1) || true
  local executed crashes
  executed=$(cat "$dir"/fuzz-*.log | awk '/stat::number_of_executed_units/ { n += $2 } END { print n + 0 }')
  crashes=$(find "$dir/artifacts" -type f | wc -l)
  echo "executions: $executed"
  echo "crashes, leaks, hangs: $crashes"
  coverage "$t" "$dir/corpus"
  ((crashes == 0))
}

# Line and branch coverage of the code a target exercises, under its kept
# corpus and the given extra folder, from a build instrumented for llvm-cov.
coverage() { # target extra-corpus
  local t=$1 cov="$root/build-fuzz-cov" bin profiles
  configure "$cov" -DCMAKE_BUILD_TYPE=Debug -DSILLONET_FUZZ_COVERAGE=ON
  cmake --build "$cov" -j2 --target "$(basename "${binary[$t]}")" >/dev/null
  bin="$cov/${binary[$t]}"
  profiles="$cov/profiles/$t"
  rm -rf "$profiles" && mkdir -p "$profiles"
  LLVM_PROFILE_FILE="$profiles/%p.profraw" nice -n 19 "$bin" -runs=0 $(options "$t") \
    $(inputs "$t") "$2" >"$cov/coverage-$t.log" 2>&1
  llvm-profdata merge -sparse "$profiles"/*.profraw -o "$profiles/all.profdata"
  # Only the product's code: not the fuzz drivers, nor Qt's inline headers.
  llvm-cov report "$bin" -instr-profile="$profiles/all.profdata" -show-branch-summary \
    -ignore-filename-regex='(/fuzz_[a-z0-9]+\.cpp|\.h)$' |
    sed -E 's|^[^ ]*/([A-Za-z0-9]+\.cpp)|\1|' 
}

case $mode in
run)
  seconds=${1:-60}
  build_all
  for t in "${targets[@]}"; do replay "$t"; done
  for t in "${targets[@]}"; do
    if [[ $t == chm ]]; then fuzz "$t" "$seconds"; else fuzz "$t" $(((seconds + 3) / 4)); fi
  done
  ;;
merge)
  build_all
  for t in "${@:-${targets[@]}}"; do merge "$t"; done
  ;;
campaign)
  build_all
  campaign "${1:-chm}" "${2:-10000000}" "${3:-1440}"
  ;;
esac
