#!/bin/sh
# Builds everything and runs the whole test suite (the README's test command).
set -eu
cd "$(dirname "$0")/.."
./scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"${JOBS:-$(nproc)}" "$@"
# The text parsers under random input for a bounded time (MRX_FUZZ_SECONDS,
# 0 to skip; longer runs: scripts/fuzz.sh SECONDS).
if [ "$#" -eq 0 ] && [ "${MRX_FUZZ_SECONDS:-20}" -gt 0 ]; then
    ./scripts/fuzz.sh "${MRX_FUZZ_SECONDS:-20}"
fi
