#!/bin/sh
# Builds every fuzz target (fuzz/*_fuzz.cpp) with clang into build-fuzz and
# runs each for SECONDS (default 30) on its seed corpus, fuzz/corpus/<name>/
# (the target's name, with or without its "_fuzz" ending). New inputs go to a
# scratch folder, not into the tree. Fails when a target finds a crash.
set -e
SECONDS_EACH=${1:-30}
cd "$(dirname "$0")/.."
BUILD=${FUZZ_BUILD:-build-fuzz}
JOBS=$(nproc 2>/dev/null || echo 2)
if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz.sh: clang++ is needed (apt-get install clang)" >&2
    exit 1
fi
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKO_FUZZ=ON -DKO_TESTS=OFF \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
targets=""
for src in fuzz/*_fuzz.cpp; do
    [ -f "$src" ] || continue
    targets="$targets $(basename "$src" .cpp)"
done
[ -n "$targets" ] || { echo "fuzz.sh: no fuzz targets"; exit 0; }
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
# shellcheck disable=SC2086
if ! cmake --build "$BUILD" -j "$JOBS" --target $targets >"$SCRATCH/build.log" 2>&1; then
    tail -40 "$SCRATCH/build.log" >&2
    echo "fuzz.sh: the fuzz targets do not build" >&2
    exit 1
fi
failed=""
for name in $targets; do
    seeds=""
    for dir in "fuzz/corpus/$name" "fuzz/corpus/${name%_fuzz}"; do
        [ -d "$dir" ] && seeds="$seeds $dir"
    done
    mkdir -p "$SCRATCH/$name"
    echo "== $name: $SECONDS_EACH s"
    # shellcheck disable=SC2086
    if ! "$BUILD/fuzz/$name" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=0 -artifact_prefix="$SCRATCH/$name-" "$SCRATCH/$name" $seeds \
        >"$SCRATCH/$name.log" 2>&1; then
        tail -40 "$SCRATCH/$name.log" >&2
        for a in "$SCRATCH/$name"-*; do
            [ -f "$a" ] && cp "$a" "$BUILD/fuzz/" && echo "reproducer: $BUILD/fuzz/$(basename "$a")" >&2
        done
        failed="$failed $name"
    else
        grep -E "^Done|DONE" "$SCRATCH/$name.log" | tail -1 || true
    fi
done
if [ -n "$failed" ]; then
    echo "fuzz.sh: crashes in:$failed" >&2
    exit 1
fi
echo "fuzz.sh: all targets ran clean"
