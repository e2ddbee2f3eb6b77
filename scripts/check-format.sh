#!/bin/sh
# Fails when clang-format would change a tracked C++ file.
set -eu
cd "$(dirname "$0")/.."
if ! git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run -Werror; then
  echo "clang-format would change the files above: run clang-format -i on them." >&2
  exit 1
fi
echo "clang-format: every tracked C++ file is clean"
