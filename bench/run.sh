#!/bin/sh
# Runs every benchmark program built into BUILD_DIR/bench (default build).
# Each prints its own table. KO_BENCH_TINY=1 asks them for a short run.
BUILD=${1:-build}
status=0
found=0
for prog in "$BUILD"/bench/*_bench; do
    [ -x "$prog" ] || continue
    found=1
    echo "== $(basename "$prog")"
    "$prog" || { echo "$(basename "$prog") failed" >&2; status=1; }
    echo
done
[ "$found" = 1 ] || { echo "no benchmark programs in $BUILD/bench (build first)" >&2; exit 1; }
exit $status
