#!/bin/sh
# Builds every fuzz target (fuzz/*_fuzz.cpp) with clang into build-fuzz
# (FUZZ_BUILD to choose another) and runs each on its seed corpus,
# fuzz/corpus/<name>/ (the target's name, with or without its "_fuzz"
# ending), either for a time or for a number of runs:
#   fuzz.sh [SECONDS]       each target for SECONDS (default 30); long runs
#   fuzz.sh --runs COUNT    each target for COUNT inputs; CI
# FUZZ_JOBS targets run at once (default: half the cores, at least 1).
# New inputs go to a scratch folder, not into the tree. Fails when a target
# finds a crash; its reproducer is copied next to the targets.
set -e
MODE=time
LIMIT=30
case "$1" in
    --runs) MODE=runs; LIMIT=${2:?"fuzz.sh: --runs needs a count"} ;;
    "") ;;
    *) LIMIT=$1 ;;
esac
case "$LIMIT" in
    ''|*[!0-9]*) echo "usage: fuzz.sh [SECONDS] | --runs COUNT" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
BUILD=${FUZZ_BUILD:-build-fuzz}
CORES=$(nproc 2>/dev/null || echo 2)
JOBS=${FUZZ_JOBS:-$(( CORES / 2 > 0 ? CORES / 2 : 1 ))}
if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz.sh: clang++ is needed (apt-get install clang)" >&2
    exit 1
fi
# CMAKE_FLAGS: more cache settings, as for make (CI: -DKO_WERROR=ON).
# shellcheck disable=SC2086
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKO_FUZZ=ON -DKO_TESTS=OFF \
    -DCMAKE_CXX_COMPILER=clang++ ${CMAKE_FLAGS:-} >/dev/null
targets=""
for src in fuzz/*_fuzz.cpp; do
    [ -f "$src" ] || continue
    targets="$targets $(basename "$src" .cpp)"
done
[ -n "$targets" ] || { echo "fuzz.sh: no fuzz targets"; exit 0; }
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
# shellcheck disable=SC2086
if ! cmake --build "$BUILD" -j "$CORES" --target $targets >"$SCRATCH/build.log" 2>&1; then
    cat "$SCRATCH/build.log" >&2
    echo "fuzz.sh: the fuzz targets do not build" >&2
    exit 1
fi

# Runs one target; its log and a status file ("ok" or "crash") in SCRATCH.
run_one() {
    name=$1
    seeds=""
    for dir in "fuzz/corpus/$name" "fuzz/corpus/${name%_fuzz}"; do
        [ -d "$dir" ] && seeds="$seeds $dir"
    done
    mkdir -p "$SCRATCH/$name"
    if [ "$MODE" = runs ]; then
        limit="-runs=$LIMIT"
    else
        limit="-max_total_time=$LIMIT"
    fi
    # shellcheck disable=SC2086
    if "$BUILD/fuzz/$name" $limit -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$SCRATCH/$name-" "$SCRATCH/$name" $seeds >"$SCRATCH/$name.log" 2>&1; then
        echo ok >"$SCRATCH/$name.status"
    else
        echo crash >"$SCRATCH/$name.status"
    fi
}

if [ "$MODE" = runs ]; then
    echo "== each target for $LIMIT runs, $JOBS at a time"
else
    echo "== each target for $LIMIT s, $JOBS at a time"
fi
running=0
for name in $targets; do
    run_one "$name" &
    running=$((running + 1))
    if [ "$running" -ge "$JOBS" ]; then
        wait
        running=0
    fi
done
wait

failed=""
for name in $targets; do
    log="$SCRATCH/$name.log"
    if [ "$(cat "$SCRATCH/$name.status" 2>/dev/null)" = ok ]; then
        # The last coverage line and the run count: "name: #RUNS cov: .. ft: ..".
        last=$(grep -E '^#[0-9]+' "$log" | tail -1 | sed -E 's/^(#[0-9]+)[[:space:]]+[A-Z]+[[:space:]]+(cov: [0-9]+ ft: [0-9]+).*/\1 \2/')
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
        echo "$name: ${runs:-?} runs, $last"
    else
        # The whole log: a sanitizer's report may be longer than any tail.
        cat "$log" >&2
        for a in "$SCRATCH/$name"-*; do
            [ -f "$a" ] && cp "$a" "$BUILD/fuzz/" && echo "reproducer: $BUILD/fuzz/$(basename "$a")" >&2
        done
        failed="$failed $name"
    fi
done
if [ -n "$failed" ]; then
    echo "fuzz.sh: crashes in:$failed" >&2
    exit 1
fi
echo "fuzz.sh: all targets ran clean"
