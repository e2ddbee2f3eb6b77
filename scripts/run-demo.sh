#!/bin/sh
# Builds the programs, puts the demo data beside them and starts LabelPrint.
# Without a display, the demo runs the batch mode instead: it lists the
# delivery lines and prints small labels into labels.pdf.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target LabelPrint mprint DataLinkEditor FormatEditor
sh demo/make-demo.sh build/bin build/demo
cd build/demo
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./LabelPrint
fi
echo "No display: running the batch mode on the demo data."
./LabelPrint --list
./LabelPrint --print small
echo "Labels written to $(pwd)/labels.pdf (see MPRINT.LOG)"
