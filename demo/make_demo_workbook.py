#!/usr/bin/python3
"""Writes the demo's delivery list as an .xlsx workbook, as an ERP exports it.

Usage: /usr/bin/python3 demo/make_demo_workbook.py <output.xlsx>

The workbook holds the same lines as the demo database (make_demo_db.py): the
sheet 出貨明細 in the standard layout and 客戶出貨 in the layout for other
customers, each with its column names in the first row. The delivery date is a
date cell, as in a real export; a line without a quantity has an empty cell.
Needs Debian's python3-openpyxl, a module of /usr/bin/python3.
"""

import datetime
import os
import sys

import openpyxl

# The rows come from the database script; no bytecode is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_demo_db  # noqa: E402

DELIVERY_DATE = make_demo_db.STANDARD_COLUMNS.index("交貨日期")


def as_cells(row):
    cells = list(row)
    cells[DELIVERY_DATE] = datetime.date.fromisoformat(cells[DELIVERY_DATE])
    return cells


def write_sheet(book, name, columns, rows):
    sheet = book.create_sheet(name)
    sheet.append(columns)
    for row in rows:
        sheet.append(row)
    return sheet


def main(argv):
    if len(argv) != 2:
        print("usage: /usr/bin/python3 demo/make_demo_workbook.py <output.xlsx>", file=sys.stderr)
        return 2
    output = argv[1]
    book = openpyxl.Workbook()
    book.remove(book.active)
    standard = write_sheet(book, "出貨明細", make_demo_db.STANDARD_COLUMNS,
                           [as_cells(row) for row in make_demo_db.standard_rows()])
    for (cell,) in standard.iter_rows(min_row=2, min_col=DELIVERY_DATE + 1,
                                      max_col=DELIVERY_DATE + 1):
        cell.number_format = "yyyy/mm/dd"
    write_sheet(book, "客戶出貨", make_demo_db.OTHER_COLUMNS, make_demo_db.other_rows())
    # Written beside the target and renamed, so a failed run leaves no half file.
    temporary = output + ".tmp"
    book.save(temporary)
    os.replace(temporary, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
