#!/usr/bin/python3
"""Reads every cell of a workbook with openpyxl in read-only mode and prints the time."""
import sys
import time

import openpyxl

start = time.monotonic()
book = openpyxl.load_workbook(sys.argv[1], read_only=True)
records = 0
for sheet in book.worksheets:
    for row in sheet.iter_rows(values_only=True):
        records += 1
print("openpyxl read-only: %d rows in %d ms" % (records, (time.monotonic() - start) * 1000))
