#!/bin/sh
# Builds the project and runs every test under ctest.
#   scripts/run-tests.sh            normal build in build/
#   scripts/run-tests.sh --sanitize AddressSanitizer + UndefinedBehaviorSanitizer in build-asan/
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR=build
SANITIZE=OFF
if [ "${1:-}" = "--sanitize" ]; then
  BUILD_DIR=build-asan
  SANITIZE=ON
fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLABEL_SANITIZE="$SANITIZE"
cmake --build "$BUILD_DIR" -j"$(nproc)"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)"
