#!/usr/bin/env bash
# Fuzzes one target for a while with libFuzzer:
#
#   fuzz/run.sh TARGET SECONDS [--merge] [libFuzzer options...]
#
# TARGET is scanner, file_roundtrip, wordlist, editor_commands or checker. The script configures a clang
# build with the fuzzer and the sanitizers in build-fuzz (or $JASS_FUZZ_BUILD), builds fuzz_TARGET,
# and runs it for SECONDS on a scratch copy of fuzz/corpus/TARGET, so the repository is left as it
# was. Inputs that break a check are written to the scratch folder and named at the end; the exit
# status is then non-zero. With --merge, the inputs of the run that reach new code are added to
# fuzz/corpus/TARGET afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: fuzz/run.sh TARGET SECONDS [--merge] [libFuzzer options...]" >&2
    echo "targets: $(ls fuzz/corpus | tr '\n' ' ')" >&2
    exit 2
}

[ $# -ge 2 ] || usage
target=$1
seconds=$2
shift 2
[ -d "fuzz/corpus/$target" ] || usage
[[ "$seconds" =~ ^[0-9]+$ ]] || usage
merge=0
if [ "${1:-}" = "--merge" ]; then
    merge=1
    shift
fi

build=${JASS_FUZZ_BUILD:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DJASS_FUZZ=ON -DJASS_CORE_ONLY=ON >/dev/null
cmake --build "$build" --target "fuzz_$target" -j "${JASS_FUZZ_JOBS:-2}"

scratch=$(mktemp -d -t "jass-fuzz-$target-XXXXXX")
mkdir "$scratch/corpus"
cp "fuzz/corpus/$target/"* "$scratch/corpus/"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
"$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$scratch/" "$@" "$scratch/corpus" 2>&1 | tee "$scratch/log" || status=$?

echo "== fuzz_$target: $(grep -E '^stat::number_of_executed_units' "$scratch/log" | awk '{print $2}') executions in ${seconds} s"
found=$(find "$scratch" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \))
if [ -n "$found" ]; then
    echo "== inputs that failed (replay one with $build/fuzz/fuzz_$target FILE):"
    echo "$found"
    status=1
fi

if [ "$merge" = 1 ] && [ "$status" = 0 ]; then
    "$build/fuzz/fuzz_$target" -merge=1 "fuzz/corpus/$target" "$scratch/corpus" 2>&1 | tail -n 1
fi

if [ "$status" = 0 ]; then
    rm -rf "$scratch"
else
    echo "== kept $scratch"
fi
exit "$status"
