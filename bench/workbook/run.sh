#!/bin/sh
# The workbook reader beside openpyxl's read-only mode on the same .xlsx.
#   sh bench/workbook/run.sh build/bin/orders_workbook_benchmark [rows]
set -eu
BENCH=$1
ROWS=${2:-100000}
HERE=$(dirname "$0")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
/usr/bin/python3 "$HERE/make_big_xlsx.py" "$WORK/orders.xlsx" "$ROWS"
ls -l "$WORK/orders.xlsx" | awk '{print "file: " $5 " bytes"}'
"$BENCH" "$WORK/orders.xlsx"
/usr/bin/python3 "$HERE/openpyxl_read.py" "$WORK/orders.xlsx"
