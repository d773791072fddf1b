#!/usr/bin/env bash
# Holds every C++ file of the tree to the committed .clang-format (clang-format 14).
#
#   bash tools/format.sh          check: names each file whose layout differs, fails if any does
#   bash tools/format.sh --fix    rewrite those files in place
#
# The files are those git tracks or would track; outside a git checkout (an unpacked source package), those
# under the program's folders. CLANG_FORMAT names another clang-format executable.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

mode=check
case ${1:-} in
  "") ;;
  --fix) mode=fix ;;
  *)
    echo "usage: bash tools/format.sh [--fix]" >&2
    exit 2
    ;;
esac

formatter=${CLANG_FORMAT:-}
if [[ -z $formatter ]]; then
  formatter=$(command -v clang-format-14 || command -v clang-format || true)
fi
if [[ -z $formatter ]]; then
  echo "format: clang-format 14 is not installed (Debian package clang-format)" >&2
  exit 1
fi
# Other major versions lay the same code out differently.
version=$("$formatter" --version)
if [[ $version != *"version 14."* ]]; then
  echo "format: clang-format 14 is needed; $formatter is: $version" >&2
  exit 1
fi

pattern='\.(c|cc|cpp|cxx|h|hh|hpp)$'
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  # Tracked files and new ones not yet added, as they are in the work tree.
  mapfile -t files < <(git ls-files --cached --others --exclude-standard | grep -E "$pattern" |
    sort -u | while read -r f; do [[ -f $f ]] && echo "$f"; done)
else
  mapfile -t files < <(find app window pages texts pictures tools tests bench fuzz -type f \
    2> /dev/null | grep -E "$pattern" | sort)
fi
if ((${#files[@]} == 0)); then
  echo "format: no C++ files found in $here" >&2
  exit 1
fi

if [[ $mode == fix ]]; then
  "$formatter" -i -- "${files[@]}"
  exit 0
fi
# One run over all files; each difference is reported as "FILE:LINE:COL: error: ...".
if report=$("$formatter" --dry-run -Werror -- "${files[@]}" 2>&1); then
  echo "format: all ${#files[@]} C++ files follow .clang-format"
  exit 0
fi
mapfile -t differ < <(grep -oE '^[^:]+:[0-9]+:[0-9]+: (error|warning):' <<< "$report" |
  cut -d: -f1 | sort -u)
head -n 40 <<< "$report" >&2
echo "format: ${#differ[@]} of ${#files[@]} files differ from .clang-format:" >&2
printf '  %s\n' "${differ[@]}" >&2
echo "format: run 'bash tools/format.sh --fix' to rewrite them" >&2
exit 1
