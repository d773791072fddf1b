#!/usr/bin/env bash
# Sets a Debian 12 machine up for wufu (as root), builds it, and then either starts the program
# or runs the whole test suite. Safe to run again: it installs only what is missing and builds
# only what changed.
#
#   bash tools/bootstrap.sh run     build, then start wufu
#   bash tools/bootstrap.sh test    build, then run every stage of the tests: the suite, the
#                                   fuzzing and the sanitizer build's suite; each stage runs even
#                                   when another failed, and a line per stage sums them up
set -euo pipefail

mode=${1:-run}
if [[ $mode != run && $mode != test ]]; then
  echo "usage: bash tools/bootstrap.sh run|test" >&2
  exit 2
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${WUFU_BUILD_DIR:-$here/build}

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libjpeg62-turbo-dev libpng-dev zlib1g-dev libfontconfig-dev
  fonts-noto-cjk
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth openbox x11-utils xdotool python3
)
if [[ $mode == test ]]; then
  packages+=(clang libclang-rt-14-dev clang-format git)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)

# configure DIR [-DNAME=VALUE ...]: configures a build folder when it is new or when its cache
# does not hold every given setting yet. The test command's builds treat warnings as errors; a
# developer's own build may keep them as warnings.
configure() {
  local dir=$1 setting fresh=0
  shift
  [[ -f $dir/build.ninja && -f $dir/CMakeCache.txt ]] || fresh=1
  for setting in "$@"; do
    if [[ $setting =~ ^-D([A-Za-z0-9_]+)=(.*)$ ]] && ((!fresh)) &&
      ! grep -qxE "${BASH_REMATCH[1]}(:[A-Z]+)?=${BASH_REMATCH[2]}" "$dir/CMakeCache.txt"; then
      fresh=1
    fi
  done
  if ((fresh)); then
    cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  fi
}
sanitize=${WUFU_SANITIZE_BUILD_DIR:-$here/build-sanitize}
configure_sanitize() {
  CC=clang CXX=clang++ configure "$sanitize" -DWUFU_FUZZ=ON -DWUFU_BENCH=OFF \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
  cmake --build "$sanitize" -j "$jobs"
}
sanitizer_environment() {
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0
  export LSAN_OPTIONS=suppressions=$here/tools/leak-suppressions.txt:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
}

# The stages of the test command. Each runs in a shell of its own that stops at its first
# failing command; a failed stage does not keep the others from running. A new stage is a
# function here and one run_stage line below.

# The whole suite on the program's own build.
stage_suite() {
  configure "$build" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
  cmake --build "$build" -j "$jobs"
  ctest --test-dir "$build" --output-on-failure -j "$jobs"
}
# A short run of each fuzz target, with AddressSanitizer and UndefinedBehaviorSanitizer (clang).
stage_fuzz() {
  configure_sanitize
  sanitizer_environment
  WUFU_SANITIZE_BUILD_DIR=$sanitize bash "$here/tools/fuzz.sh" "${WUFU_FUZZ_SECONDS:-30}"
}
# The suite once more in the sanitizer build, which the fuzz targets share.
stage_sanitizer_suite() {
  configure_sanitize
  sanitizer_environment
  ctest --test-dir "$sanitize" --output-on-failure -j "$jobs"
}

results=()
failed=0
run_stage() {
  local name=$1 function=$2 began=$SECONDS status
  echo "=== $name"
  set +e
  (
    set -euo pipefail
    "$function"
  )
  status=$?
  set -e
  local took=$((SECONDS - began))
  local time
  time=$(printf '%dm%02ds' $((took / 60)) $((took % 60)))
  if ((status == 0)); then
    results+=("$(printf '  %-28s passed   %s' "$name" "$time")")
  else
    failed=$((failed + 1))
    results+=("$(printf '  %-28s FAILED   %s   (exit status %d)' "$name" "$time" "$status")")
  fi
}

case $mode in
  run)
    configure "$build"
    cmake --build "$build" -j "$jobs"
    exec "$build/wufu"
    ;;
  test)
    run_stage "suite ($(basename "$build")/)" stage_suite
    run_stage "fuzzing" stage_fuzz
    run_stage "sanitizer suite ($(basename "$sanitize")/)" stage_sanitizer_suite
    echo "=== results"
    printf '%s\n' "${results[@]}"
    if ((failed)); then
      echo "$failed of ${#results[@]} stages failed"
      exit 1
    fi
    echo "all ${#results[@]} stages passed"
    ;;
esac
