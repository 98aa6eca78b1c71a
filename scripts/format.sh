#!/bin/sh
# Formats the C++ sources with clang-format and the style in .clang-format.
#   format.sh           rewrites every tracked .cpp and .h in place
#   format.sh --check   changes nothing; lists the files the style would
#                       change and exits 1 when there are any
set -u
cd "$(dirname "$0")/.." || exit 2
command -v clang-format >/dev/null 2>&1 || { echo "format: clang-format is not installed" >&2; exit 2; }
[ -f .clang-format ] || { echo "format: no .clang-format here" >&2; exit 2; }
files=$(git ls-files '*.cpp' '*.h')
[ -n "$files" ] || { echo "format: no sources (not a git checkout?)" >&2; exit 2; }
if [ "${1:-}" = "--check" ]; then
    bad=$(printf '%s\n' $files | xargs clang-format --dry-run --Werror 2>&1 |
          sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
    [ -z "$bad" ] && exit 0
    for f in $bad; do echo "format: $f is not formatted (run sh scripts/format.sh)"; done
    exit 1
fi
printf '%s\n' $files | xargs clang-format -i
