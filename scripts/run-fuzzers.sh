#!/bin/sh
# Builds the fuzz targets of the readers without Qt with clang in build-fuzz/ and
# runs each over its seed corpus (fuzz/corpus/<target>/) for a bounded time.
# Any crash, sanitizer report, leak or slow input fails the run; the input that
# did it is left in build-fuzz/artifacts/.
#   scripts/run-fuzzers.sh [seconds per target, default 30]
set -eu
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-30}"
TARGETS="fuzz_settings_file fuzz_data_link fuzz_label_job fuzz_label_data fuzz_label_format
  fuzz_csv_workbook"

LAUNCHER=""
if command -v ccache >/dev/null 2>&1; then LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"; fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLABEL_FUZZ=ON -DLABEL_BUILD_TESTS=OFF $LAUNCHER
cmake --build build-fuzz -j"$(nproc)" --target fuzzers

# The targets that read a path write each input to a file: memory is quicker than disk.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p build-fuzz/artifacts
failed=""
for target in $TARGETS; do
  # New inputs go to the first folder; the checked-in seeds stay as they are.
  found="build-fuzz/corpus/$target"
  mkdir -p "$found"
  echo "== $target: ${SECONDS_EACH} s"
  if ! "build-fuzz/bin/$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$target-" \
      "$found" "fuzz/corpus/$target"; then
    failed="$failed $target"
  fi
done
if [ -n "$failed" ]; then
  echo "fuzz targets failed:$failed (inputs in build-fuzz/artifacts/)"
  exit 1
fi
echo "all fuzz targets ran ${SECONDS_EACH} s each without a finding"
