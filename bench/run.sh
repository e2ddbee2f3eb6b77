#!/bin/sh
# Builds LabelPrint and MPRINT.EXE in release mode, makes the benchmark data and
# prints one table of medians, each beside the baseline measured in the same run.
# Usage: bench/run.sh [RUNS]        (RUNS >= 5, default 5)
#        SIZES="10000 100000" bench/run.sh   to leave out the million-row table
# Needs: cmake, ninja, python3, sqlite3, time (/usr/bin/time), and for the engine
# row glabels, poppler-utils and fonts-noto-cjk.
set -eu
runs=${1:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-release
data=$build/bench-data

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLABEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target LabelPrint mprint >/dev/null

mkdir -p "$data"
for rows in ${SIZES:-10000 100000 1000000}; do
  if [ ! -s "$data/orders-$rows.sqlite" ]; then
    python3 "$root/bench/make_bench_db.py" "$rows" "$data/orders-$rows.sqlite.part"
    mv "$data/orders-$rows.sqlite.part" "$data/orders-$rows.sqlite"
  fi
done

python3 "$root/bench/measure.py" --runs "$runs" --bin "$build/bin" --data "$data" \
  --sizes ${SIZES:-10000 100000 1000000} --engine-script "$root/bench/engine/run.sh"
