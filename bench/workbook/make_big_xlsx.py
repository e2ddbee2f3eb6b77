#!/usr/bin/python3
"""Writes a standard-layout delivery list of N rows (default 100,000) as .xlsx."""
import datetime
import sys

import openpyxl

path = sys.argv[1]
count = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
book = openpyxl.Workbook(write_only=True)
sheet = book.create_sheet("Orders")
header = ["c%d" % i for i in range(26)]
header[3], header[11] = "品號", "廠商代碼"
sheet.append(header)
day = datetime.date(2026, 12, 17)
for r in range(count):
    row = ["電阻 %d-%d" % (r, p) for p in range(26)]
    row[3] = "P%04d" % (r % 1000)
    row[6] = r % 7 + 1
    row[11] = "V%03d" % (r // 1000)
    row[13], row[14], row[15] = 25, 100, 200
    row[16] = day
    sheet.append(row)
book.save(path)
