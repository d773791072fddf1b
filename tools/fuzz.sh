#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while, one after the other.
#
#   bash tools/fuzz.sh [SECONDS] [TARGET...]   each target (description, picture, window; all by
#                                              default) SECONDS long (default 30); 0 runs until
#                                              stopped
#   bash tools/fuzz.sh --runs N [TARGET...]    each target for N runs, however long they take
#
# It shares its build folder, build-sanitize/, with the sanitizer run of the test suite. Seeds:
# the small descriptions of fuzz/seeds/description/ (description), small pictures of every kind
# and variant (picture: fuzz/seeds/picture/, made from the assets' pictures), and the stored
# block without its pictures with the small windows of fuzz/seeds/window/ (window). Description
# sources are built to blocks by the build. Corpora grow in build-sanitize/corpus/; an input
# that finds a fault is written to build-sanitize/findings/ and belongs, once fixed, in
# fuzz/regressions/<target>/. Each target's number of runs, executions per second and peak
# memory are printed; its whole log is build-sanitize/fuzz-<target>.log.
set -euo pipefail
seconds=30
runs=0
if [[ ${1:-} == --runs ]]; then
  runs=$2 seconds=0
  shift 2
elif [[ $# -gt 0 ]]; then
  seconds=$1
  shift
fi
targets=("$@")
if [[ ${#targets[@]} == 0 ]]; then targets=(description picture window); fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${WUFU_SANITIZE_BUILD_DIR:-$here/build-sanitize}

if [[ ! -f $build/build.ninja ]]; then
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWUFU_FUZZ=ON -DWUFU_BENCH=OFF
fi
cmake --build "$build" --target "${targets[@]/%/_fuzz}" \
  wufu_description_block wufu_fuzz_seeds

seeds=$build/seeds
rm -rf "$seeds"
mkdir -p "$seeds/description" "$seeds/picture" "$seeds/window" "$build/findings"
cp "$here"/fuzz/seeds/picture/* "$seeds/picture/"
# Small descriptions (a record of every kind; every common field set), for many mutations a
# second; the window target's small windows and the description without its pictures. The build
# made the sources into blocks.
cp "$build"/fuzz/seeds/description/*.bin "$seeds/description/"
cp "$build/fuzz/seeds/no-pictures.bin" "$build"/fuzz/seeds/window/*.bin "$seeds/window/"

# Inputs no longer than the largest seed that a target mutates well: a few kilobytes hold a
# record of every kind, or every header and scan that picture decoding can reach; the window
# target builds and paints whatever reads, so it keeps to the description without pictures. The
# toolkit's caches grow at nearly every window run, which would set libFuzzer's leak check (a
# pause of the whole process) off each time; the window target checks instead that no widget
# outlives a run, and the sanitizer suite's replay of its seeds and regressions checks for leaks
# at exit.
declare -A max_len=([description]=4096 [picture]=4096 [window]=8192)
declare -A leak_check=([window]=0)

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$here/tools/leak-suppressions.txt:print_suppressions=0
export QT_QPA_PLATFORM=offscreen
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  mkdir -p "$corpus"
  args=(-rss_limit_mb=4096 -timeout=20 -print_final_stats=1
    -artifact_prefix="$build/findings/$target-")
  if [[ -n ${max_len[$target]:-} ]]; then args+=(-max_len="${max_len[$target]}"); fi
  args+=(-detect_leaks="${leak_check[$target]:-1}")
  if [[ $seconds != 0 ]]; then args+=(-max_total_time="$seconds"); fi
  if [[ $runs != 0 ]]; then args+=(-runs="$runs"); fi
  if [[ $runs != 0 ]]; then echo "fuzzing $target for $runs runs"; else echo "fuzzing $target for ${seconds}s"; fi
  log=$build/fuzz-$target.log
  if ! "$build/fuzz/${target}_fuzz" "${args[@]}" "$corpus" "$seeds/$target" \
      "$here/fuzz/regressions/$target" > "$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzzing $target found a fault; the input is in $build/findings/" >&2
    exit 1
  fi
  grep -E '^(Done [0-9]+ runs|stat::(average_exec_per_sec|peak_rss_mb))' "$log" || true
done
