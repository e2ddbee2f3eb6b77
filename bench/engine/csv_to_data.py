#!/usr/bin/env python3
"""Turns the glabels merge CSV into DATA.TXT records: csv_to_data.py CSV DATA.TXT.
One label per record, the CSV's key as the label key, written in code page 950."""
import csv
import sys

with open(sys.argv[1], encoding="utf-8", newline="") as source, open(sys.argv[2], "wb") as data:
    for row in csv.DictReader(source):
        fields = [row["part_no"], row["name"], "%2d" % int(row["qty"]), row["date_code"], "", "1",
                  row["key"], "V1"]
        data.write(";".join(fields).encode("cp950") + b"\r\n")
