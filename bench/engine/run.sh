#!/bin/sh
# Time and peak memory of MPRINT.EXE beside Debian's glabels-3-batch, both printing
# the same labels to PDF in one run, one 70 x 37 mm label per page.
# Usage: sh run.sh MPRINT.EXE [ROWS]   (needs glabels, poppler-utils, time, fonts-noto-cjk)
set -eu
engine=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
rows=${2:-1000}
d=$(cd "$(dirname "$0")" && pwd)
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
python3 "$d/gen_csv.py" "$rows" "$t/labels.csv"
python3 "$d/csv_to_data.py" "$t/labels.csv" "$t/DATA.TXT"

echo "== MPRINT.EXE, $rows labels"
(cd "$t" && QT_QPA_PLATFORM=offscreen /usr/bin/time -f "MPRINT.EXE: %e s wall, %M KB max RSS" \
    "$engine" "$d/bench.fmt" DATA.TXT mprint.pdf 2>&1 >/dev/null | grep -v ' MPRINT \|XDG_RUNTIME\|^Connection')
pdfinfo "$t/mprint.pdf" | grep '^Pages'

echo "== glabels-3-batch, $rows labels"
/usr/bin/time -f "glabels-3-batch: %e s wall, %M KB max RSS" \
    glabels-3-batch -i "$t/labels.csv" -o "$t/glabels.pdf" "$d/delivery-labels-roll.glabels" >/dev/null 2>"$t/glabels.err" ||
    { cat "$t/glabels.err"; exit 1; }
grep 'glabels-3-batch:' "$t/glabels.err"
pdfinfo "$t/glabels.pdf" | grep '^Pages'
ls -l "$t/mprint.pdf" "$t/glabels.pdf" | awk '{ print $5, $9 }'
