#!/usr/bin/python3
"""Workbook fixtures made with real writers (openpyxl, odfpy, xlwt).

make_workbooks.py list FOLDER: one delivery list as a SQLite database and as
.xlsx, .ods, .xls and .csv files, in both table layouts: the sheet "出貨明細"
in the standard layout (26 columns, sorted by the load) and "My Sheet" in the
OtherCustom layout (17 columns).

make_workbooks.py features FOLDER: workbooks showing one reading rule each.

make_workbooks.py bad FOLDER: damaged and hostile files, each named for its fault."""
import csv
import datetime
import os
import sqlite3
import sys
import zipfile

DATE = datetime.date(2026, 12, 17)

# vendor, part, name, quantity, date code, small min; the quantity cells mix
# whole numbers, a fraction, a text among numbers and an empty cell.
LINES = [
    ("V2", "P9", "電容 10uF", 40, "2026121701", 25),
    ("007", "P1", "電阻 1K", 30, "2026121501", 25),
    ("V1", "P3", "二極體", 1.5, "2026121601", 10),
    ("V1", "P2", "晶片", "20", "MUL", 5),
    ("V1", "P4", "保險絲", None, "2026121601", 5),
]


def standard_rows():
    header = ["c%d" % i for i in range(26)]
    header[3], header[11] = "品號", "廠商代碼"
    rows = []
    for vendor, part, name, qty, code, small in LINES:
        row = [None] * 26
        row[3], row[4], row[6], row[10], row[11] = part, name, qty, code, vendor
        row[13], row[14], row[15] = small, 100, 200
        row[16] = DATE
        row[17] = "Data2 " + part
        rows.append(row)
    return header, rows


def other_rows():
    header = ["PartNo", "Name", "Qty", "DateCode"] + ["D%d" % i for i in range(1, 11)] + [
        "Small", "Medium", "Large"]
    rows = []
    for vendor, part, name, qty, code, small in LINES:
        row = [part, name, qty, code, DATE] + ["x%d" % i for i in range(2, 11)] + [small, 100, 200]
        rows.append(row)
    return header, rows


SHEETS = [("出貨明細", standard_rows()), ("My Sheet", other_rows())]


def sql_value(value):
    return value.isoformat() if isinstance(value, datetime.date) else value


def write_sqlite(path):
    db = sqlite3.connect(path)
    for name, (header, rows) in SHEETS:
        table = name + "$"
        db.execute('create table "%s" (%s)' % (table, ",".join('"%s"' % h for h in header)))
        db.executemany('insert into "%s" values (%s)' % (table, ",".join("?" * len(header))),
                       [[sql_value(v) for v in row] for row in rows])
    db.commit()
    db.close()


def write_xlsx(path):
    import openpyxl
    book = openpyxl.Workbook()
    book.remove(book.active)
    for name, (header, rows) in SHEETS:
        sheet = book.create_sheet(name)
        sheet.append(header)
        for row in rows:
            sheet.append(row)
        for cells in sheet.iter_rows():
            for cell in cells:
                if isinstance(cell.value, datetime.date):
                    cell.number_format = "yyyy/mm/dd"
    book.save(path)


def write_ods(path):
    from odf.opendocument import OpenDocumentSpreadsheet
    from odf.table import Table, TableRow, TableCell
    from odf.text import P
    doc = OpenDocumentSpreadsheet()
    for name, (header, rows) in SHEETS:
        table = Table(name=name)
        for values in [header] + rows:
            tr = TableRow()
            for v in values:
                if v is None:
                    cell = TableCell()
                elif isinstance(v, datetime.date):
                    cell = TableCell(valuetype="date", datevalue=v.isoformat())
                    cell.addElement(P(text=v.isoformat()))
                elif isinstance(v, (int, float)):
                    cell = TableCell(valuetype="float", value=v)
                    cell.addElement(P(text=str(v)))
                else:
                    cell = TableCell(valuetype="string")
                    cell.addElement(P(text=v))
                tr.addElement(cell)
            table.addElement(tr)
        doc.spreadsheet.addElement(table)
    doc.save(path)


def write_xls(path):
    import xlwt
    book = xlwt.Workbook(encoding="utf-8")
    date_style = xlwt.easyxf(num_format_str="YYYY-MM-DD")
    for name, (header, rows) in SHEETS:
        sheet = book.add_sheet(name)
        for r, values in enumerate([header] + rows):
            for c, v in enumerate(values):
                if v is None:
                    continue
                if isinstance(v, datetime.date):
                    sheet.write(r, c, v, date_style)
                else:
                    sheet.write(r, c, v)
    book.save(path)


def write_csv(folder):
    for name, (header, rows) in SHEETS:
        with open(os.path.join(folder, name + ".csv"), "w", encoding="utf-8-sig", newline="") as f:
            # Texts in quotes, numbers bare: a quoted "20" stays text.
            writer = csv.writer(f, quoting=csv.QUOTE_NONNUMERIC)
            writer.writerow(header)
            for row in rows:
                writer.writerow(["" if v is None else sql_value(v) for v in row])


def rewrite_entries(path, changes):
    """Rewrites entries of a zip written by a real writer: what Excel adds
    that openpyxl cannot write (cached formula values, rich text, inline strings)."""
    with zipfile.ZipFile(path) as source:
        entries = [(info, source.read(info.filename)) for info in source.infolist()]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as target:
        for info, data in entries:
            text = data.decode("utf-8")
            for old, new in changes.get(info.filename, []):
                assert old in text, (info.filename, old)
                text = text.replace(old, new, 1)
            target.writestr(info.filename, text.encode("utf-8"))


def write_features(folder):
    import openpyxl
    import xlsxwriter
    # xlsxwriter writes shared strings, rich text and formulas with the value
    # Excel caches. Header with a blank and a repeated name; a merged cell; a
    # ragged row; a boolean; a custom date format; a text quantity among
    # numbers; trailing empty but formatted rows that are no records.
    book = xlsxwriter.Workbook(os.path.join(folder, "features.xlsx"))
    sheet = book.add_worksheet("Features")
    bold = book.add_format({"bold": True})
    sheet.write_row(0, 0, ["Name", None, "name", "Qty"])
    sheet.merge_range("A2:B2", "merged")
    sheet.write_row(1, 2, ["x", 3])
    sheet.write(2, 0, "formula")
    sheet.write_rich_string(2, 2, bold, "紅色", " 文字")
    sheet.write_formula(2, 3, "=1.5*2", None, 3)
    sheet.write(3, 0, "007")
    sheet.write_boolean(3, 1, True)
    sheet.write(3, 3, "12")
    sheet.write(3, 4, "extra")
    sheet.write_datetime(4, 0, datetime.datetime(2026, 12, 17, 13, 30),
                         book.add_format({"num_format": "yyyy/mm/dd hh:mm"}))
    sheet.write_datetime(4, 1, datetime.datetime(1899, 12, 31, 8, 15),
                         book.add_format({"num_format": "hh:mm"}))
    sheet.write_number(4, 3, 46373, book.add_format({"num_format": "[$-404]e/m/d"}))
    sheet.write_blank(8, 0, None, bold)
    sheet.write_blank(9, 2, None, bold)
    book.close()

    mac = openpyxl.Workbook()
    mac.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
    mac.active.title = "Mac"
    mac.active.append(["When"])
    mac.active.append([datetime.date(2026, 12, 17)])
    mac.save(os.path.join(folder, "mac1904.xlsx"))

    from odf.opendocument import OpenDocumentSpreadsheet
    from odf.table import Table, TableRow, TableCell
    from odf.text import P, S, Span
    doc = OpenDocumentSpreadsheet()
    table = Table(name="Sheet1")
    header = TableRow()
    for name in ["A", "B"]:
        cell = TableCell(valuetype="string")
        cell.addElement(P(text=name))
        header.addElement(cell)
    table.addElement(header)
    row = TableRow()
    cell = TableCell(valuetype="string")
    paragraph = P(text="two")
    paragraph.addElement(S(c=2))
    paragraph.addElement(Span(text="spaces"))
    cell.addElement(paragraph)
    cell.addElement(P(text="second line"))
    row.addElement(cell)
    row.addElement(TableCell(valuetype="float", value="2", numbercolumnsrepeated=2))
    # The empty columns LibreOffice writes to the end of the grid.
    row.addElement(TableCell(numbercolumnsrepeated=1000000))
    table.addElement(row)
    table.addElement(TableRow(numberrowsrepeated=1000000))
    doc.spreadsheet.addElement(table)
    doc.save(os.path.join(folder, "repeated.ods"))


def write_bad(folder):
    import openpyxl
    good = os.path.join(folder, "good.xlsx")
    book = openpyxl.Workbook()
    book.active.append(["a"])
    book.save(good)
    data = open(good, "rb").read()
    open(os.path.join(folder, "truncated.xlsx"), "wb").write(data[: len(data) // 2])
    damaged = bytearray(data)
    for i in range(200, len(damaged) - 200, 7):
        damaged[i] ^= 0x5A
    open(os.path.join(folder, "damaged.xlsx"), "wb").write(bytes(damaged))
    open(os.path.join(folder, "text.xlsx"), "w").write("vendor,part\n")
    open(os.path.join(folder, "xlsx-named.ods"), "wb").write(data)
    open(os.path.join(folder, "xlsx-named.xls"), "wb").write(data)
    # An encrypted workbook is an OLE compound file with an EncryptionInfo stream.
    header = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + bytes(504)
    name = "EncryptionInfo".encode("utf-16-le")
    open(os.path.join(folder, "encrypted.xlsx"), "wb").write(header + name + bytes(512))

    nosheets = os.path.join(folder, "nosheets.xlsx")
    book.save(nosheets)
    with zipfile.ZipFile(nosheets) as source:
        workbook = source.read("xl/workbook.xml").decode()
    import re
    rewrite_entries(nosheets, {"xl/workbook.xml": [(re.search(r"<sheet [^>]*/>", workbook).group(0), "")]})

    # A zip bomb: a sheet that unpacks to 600 MB of blanks.
    bomb = os.path.join(folder, "bomb.xlsx")
    book.save(bomb)
    with zipfile.ZipFile(bomb) as source:
        entries = [(i.filename, source.read(i.filename)) for i in source.infolist()]
    with zipfile.ZipFile(bomb, "w", zipfile.ZIP_DEFLATED) as target:
        for filename, content in entries:
            if filename != "xl/worksheets/sheet1.xml":
                target.writestr(filename, content)
                continue
            with target.open(filename, "w", force_zip64=True) as sheet:
                sheet.write(b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>')
                chunk = b" " * (1 << 20)
                for _ in range(600):
                    sheet.write(chunk)
                sheet.write(b"</sheetData></worksheet>")

    from odf.opendocument import OpenDocumentSpreadsheet
    from odf.table import Table, TableRow, TableCell
    from odf.text import P
    OpenDocumentSpreadsheet().save(os.path.join(folder, "nosheets.ods"))
    # A value after a million repeated empty columns: past any sheet's width.
    doc = OpenDocumentSpreadsheet()
    table = Table(name="Wide")
    row = TableRow()
    row.addElement(TableCell(numbercolumnsrepeated=1000000))
    cell = TableCell(valuetype="string")
    cell.addElement(P(text="far"))
    row.addElement(cell)
    table.addElement(row)
    doc.spreadsheet.addElement(table)
    doc.save(os.path.join(folder, "wide.ods"))
    # An .ods whose content is encrypted, as LibreOffice marks it in the manifest.
    with zipfile.ZipFile(os.path.join(folder, "encrypted.ods"), "w") as target:
        target.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet")
        target.writestr("META-INF/manifest.xml",
                        '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0">'
                        '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml">'
                        '<manifest:encryption-data manifest:checksum-type="SHA1/1K" manifest:checksum="x"/>'
                        "</manifest:file-entry></manifest:manifest>")
        target.writestr("content.xml", bytes(range(256)))
    open(os.path.join(folder, "damaged.xls"), "wb").write(b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + bytes(100))


if __name__ == "__main__":
    mode, folder = sys.argv[1], sys.argv[2]
    if mode == "list":
        write_sqlite(os.path.join(folder, "orders.sqlite"))
        write_xlsx(os.path.join(folder, "orders.xlsx"))
        write_ods(os.path.join(folder, "orders.ods"))
        write_xls(os.path.join(folder, "orders.xls"))
        write_csv(folder)
    elif mode == "features":
        write_features(folder)
    elif mode == "bad":
        write_bad(folder)
