#!/bin/sh
# Configures (once) and builds the program, its tools and its tests.
# BUILD_DIR and BUILD_TYPE may be set; the default is build/ in Release
# with debug information.
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE"
fi
cmake --build "$BUILD_DIR" -- -j"${JOBS:-$(nproc)}"
