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
# ko and MOSK side by side with their peers, in pseudo-terminals. It reads
# KO_BENCH_TINY (and KO_BENCH_REPS, KO_BENCH_ONLY, KO_BENCH_DIR) itself.
if [ -x "$BUILD/bench/peerbench" ]; then
    found=1
    echo "== peerbench"
    KO_BENCH_TINY=${KO_BENCH_TINY:-} "$BUILD/bench/peerbench" || { echo "peerbench failed" >&2; status=1; }
    echo
fi
[ "$found" = 1 ] || { echo "no benchmark programs in $BUILD/bench (build first)" >&2; exit 1; }
exit $status
