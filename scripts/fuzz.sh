#!/bin/sh
# Fuzzes the text parsers (amounts, dates, version codes, amounts in words,
# right-aligned amounts) with libFuzzer for SECONDS (default 30). A crash
# stops with its input saved under build-fuzz/crashes; add it to the tests'
# table of cases.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SECONDS_TO_RUN=${1:-30}
OUT="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake -S "$ROOT/fuzz" -B "$OUT" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache > /dev/null
cmake --build "$OUT" > /dev/null
mkdir -p "$OUT/corpus" "$OUT/crashes"
cp "$ROOT"/fuzz/corpus/* "$OUT/corpus/"
status=0
"$OUT/fuzz_parsers" -max_total_time="$SECONDS_TO_RUN" -max_len=256 -print_final_stats=1 \
    -artifact_prefix="$OUT/crashes/" "$OUT/corpus" > "$OUT/fuzz.log" 2>&1 || status=$?
tail -n 8 "$OUT/fuzz.log"
if [ "$status" -ne 0 ]; then
    echo "fuzz: the parsers failed on an input kept in $OUT/crashes" >&2
fi
exit "$status"
