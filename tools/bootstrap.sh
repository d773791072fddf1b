#!/usr/bin/env bash
# Sets a Debian 12 machine up for wufu, builds it, and then starts the program, runs the whole
# test suite or builds the Debian package. Run it as your desktop user: missing packages are
# installed through sudo, and everything else (the build, the window) runs as you. Safe to run
# again: it installs only what is missing and builds only what changed.
#
#   bash tools/bootstrap.sh run       build, then start wufu
#   bash tools/bootstrap.sh test      build, then run every stage of the tests: the suite, the
#                                     Debian package with lintian, the fuzzing and the sanitizer
#                                     build's suite; each stage runs even when another failed,
#                                     and a line per stage sums them up
#   bash tools/bootstrap.sh package   build the Debian package into dist/
set -euo pipefail

mode=${1:-run}
if [[ $mode != run && $mode != test && $mode != package ]]; then
  echo "usage: bash tools/bootstrap.sh run|test|package" >&2
  exit 2
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${WUFU_BUILD_DIR:-$here/build}

# Started through sudo or pkexec: install as root, then go on as the user who asked, so that the
# build belongs to them and no window is shown as root.
invoking_user=${SUDO_USER:-}
if [[ -z $invoking_user && -n ${PKEXEC_UID:-} ]]; then
  invoking_user=$(id -nu "$PKEXEC_UID")
fi
[[ $invoking_user == root ]] && invoking_user=

# install_packages WHAT HINT APT-ARGUMENTS...: runs apt-get as root directly, else through sudo;
# without sudo it says in one line what to run as root, and stops.
install_packages() {
  local what=$1 hint=$2
  shift 2
  if ((EUID != 0)) && ! command -v sudo >/dev/null; then
    echo "wufu: $what must be installed as root and sudo is not installed; run as root: $hint; then run this again" >&2
    exit 1
  fi
  local as_root=()
  ((EUID == 0)) || as_root=(sudo)
  echo "Installing: $what"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@"
}

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-l10n-tools libjpeg62-turbo-dev libpng-dev zlib1g-dev libfontconfig-dev libxcb1-dev
  qt6-wayland qt6-translations-l10n
  fonts-noto-cjk
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth openbox x11-utils xdotool python3
)
if [[ $mode == test ]]; then
  packages+=(clang libclang-rt-14-dev clang-format git)
  # The install checks; the package build and its check.
  packages+=(desktop-file-utils appstream man-db weston qt6-wayland)
  packages+=(dpkg-dev debhelper lintian)
  # The end-to-end cases for screen readers (a session bus, the AT-SPI bus, pyatspi) and
  # screenshots (ImageMagick's import).
  packages+=(dbus-daemon at-spi2-core python3-pyatspi imagemagick)
  # The fixed window under GNOME's compositor (mutter --nested --wayland, in a session bus of
  # its own).
  packages+=(mutter)
fi
if [[ $mode == package ]]; then
  # The package's own build dependencies come from debian/control below.
  packages=(dpkg-dev debhelper)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  install_packages "${missing[*]}" "apt-get install ${missing[*]}" \
    install -y -qq --no-install-recommends "${missing[@]}"
fi
if [[ $mode == package || $mode == test ]] && ! dpkg-checkbuilddeps "$here/debian/control" 2>/dev/null; then
  # Whatever else debian/control asks for to build the package.
  install_packages "the build dependencies in debian/control" "apt-get build-dep $here" \
    build-dep -y -qq --no-install-recommends "$here"
fi

if ((EUID == 0)) && [[ -n $invoking_user ]]; then
  user_home=$(getent passwd "$invoking_user" | cut -d: -f6)
  runtime=/run/user/$(id -u "$invoking_user")
  [[ -d $runtime ]] || runtime=
  exec runuser -u "$invoking_user" -- env -u SUDO_USER -u SUDO_UID -u SUDO_GID -u SUDO_COMMAND \
    -u PKEXEC_UID HOME="$user_home" USER="$invoking_user" LOGNAME="$invoking_user" \
    ${runtime:+XDG_RUNTIME_DIR="$runtime"} bash "$here/tools/bootstrap.sh" "$@"
fi
if [[ -e $build && ! -w $build ]]; then
  echo "wufu: $build belongs to $(stat -c %U "$build") (an earlier set-up as root?); remove it (sudo rm -rf $build) and run this again" >&2
  exit 1
fi

if [[ $mode == package ]]; then
  exec bash "$here/tools/package.sh"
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
# The Debian package, built the Debian way and checked by lintian.
stage_package() {
  bash "$here/tools/package.sh" --lintian
}
# A short run of each fuzz target, with AddressSanitizer and UndefinedBehaviorSanitizer (clang).
stage_fuzz() {
  configure_sanitize
  sanitizer_environment
  WUFU_SANITIZE_BUILD_DIR=$sanitize bash "$here/tools/fuzz.sh" "${WUFU_FUZZ_SECONDS:-60}"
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
    if ((EUID == 0)); then
      echo "wufu: not starting a window as root; run this as your desktop user: bash tools/bootstrap.sh run" >&2
      exit 1
    fi
    configure "$build"
    cmake --build "$build" -j "$jobs"
    exec "$build/wufu"
    ;;
  test)
    run_stage "suite ($(basename "$build")/)" stage_suite
    run_stage "package and lintian" stage_package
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
