#!/bin/sh
# Runs every fuzz target for a bounded time (make fuzz):
#   fuzz.sh SOURCE_DIR BUILD_DIR SECONDS
# Each target starts from its corpus of earlier runs (BUILD_DIR/corpus/NAME,
# where new inputs go), the seeds made from the fixtures and the hand-written
# seeds. A crash, a hang (over 25 s for one input), a sanitizer report or a
# leak stops the script with status 1 and leaves the input that showed it in
# BUILD_DIR/findings/NAME/. The last lines of each run give its executions per
# second (exec/s) and coverage (cov: edges, ft: features).
set -e
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
seconds=$3

sh "$src/fuzz/make_seeds.sh" "$src" "$build/seeds"
# Runs end the process as on an ordinary machine: an allocation beyond what
# the sanitizer's allocator can serve is a finding, not a null pointer.
ASAN_OPTIONS=allocator_may_return_null=0
export ASAN_OPTIONS
status=0
for name in config parser run rules cuts fills; do
    mkdir -p "$build/corpus/$name" "$build/findings/$name"
    echo "== lem_fuzz_$name: $seconds s"
    # -close_fd_mask=1: the run's console output would drown libFuzzer's.
    if ! "$build/fuzz/lem_fuzz_$name" -max_total_time="$seconds" -timeout=25 -max_len=8192 -close_fd_mask=1 \
        -dict="$src/fuzz/lem.dict" -artifact_prefix="$build/findings/$name/" -print_final_stats=1 \
        "$build/corpus/$name" "$build/seeds/$name" "$src/fuzz/seeds/$name" > "$build/fuzz-$name.log" 2>&1; then
        status=1
        echo "lem_fuzz_$name found a fault: see $build/fuzz-$name.log and $build/findings/$name/"
        grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' "$build/fuzz-$name.log" | head -n 5
    fi
    grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)' "$build/fuzz-$name.log" || tail -n 3 "$build/fuzz-$name.log"
done
exit $status
