#!/usr/bin/env python3
"""Writes a SQLite database of one day's delivery lines for the demo.

Usage: python3 demo/make_demo_db.py <output.sqlite>

Table 出貨明細 has the standard 26-column layout (vendor code in column 11,
part number in column 3, the load sorts by both); table 客戶出貨 has the
layout for other customers (part number first, Data10 as the RoHS flag).
"""

import os
import sqlite3
import sys

STANDARD_COLUMNS = [
    "出貨單號", "序號", "交貨日期", "品號", "品名規格", "單位", "實交數", "單價",
    "金額", "備註", "DATE CODE", "廠商代碼", "廠商名稱", "小標最小量", "中標最小量",
    "大標最小量", "Data1", "Data2", "Data3", "Data4", "Data5", "Data6", "Data7",
    "Data8", "Data9", "Data10",
]

OTHER_COLUMNS = [
    "品號", "品名規格", "實交數", "DATE CODE", "Data1", "Data2", "Data3", "Data4",
    "Data5", "Data6", "Data7", "Data8", "Data9", "Data10", "小標最小量", "中標最小量",
    "大標最小量",
]

VENDORS = {
    "V1023": "台灣精密電子股份有限公司",
    "V2087": "鴻達五金工業社",
    "V3150": "永盛塑膠製品有限公司",
    "V4412": "全興電線電纜股份有限公司",
}

# Part number, product name and size, unit, unit price, minimum quantity per
# small, medium and large label. Part numbers in small letters mark parts
# outside the RoHS scope, as the print run reads them.
PARTS = {
    "V1023": [
        ("RES-0603-10K", "晶片電阻 0603 10KΩ ±1%", "PCS", 0.02, 5000, 10000, 20000),
        ("CAP-0805-104", "積層陶瓷電容 0805 0.1μF 50V", "PCS", 0.05, 4000, 8000, 16000),
        ("LED-3528-W", "貼片發光二極體 3528 白光", "PCS", 0.35, 2000, 4000, 8000),
    ],
    "V2087": [
        ("SCR-M3X8-NI", "十字盤頭螺絲 M3×8 鍍鎳", "PCS", 0.12, 500, 1000, 2000),
        ("nut-m3-zn", "六角螺帽 M3 鍍鋅", "PCS", 0.05, 1000, 2000, 5000),
        ("WSH-M4-SUS", "平華司 M4 不鏽鋼304", "PCS", 0.08, 1000, 2000, 4000),
    ],
    "V3150": [
        ("CASE-ABS-120", "ABS 外殼 120×80×40 黑色", "SET", 18.5, 20, 50, 100),
        ("bag-pe-0810", "PE 夾鏈袋 8×10cm 透明", "PCS", 0.6, 200, 500, 1000),
    ],
    "V4412": [
        ("WIRE-UL1007-22", "UL1007 電子線 22AWG 紅色", "M", 3.2, 100, 305, 610),
        ("CBL-USB-C-1M", "USB Type-C 傳輸線 1M 編織", "條", 45.0, 10, 25, 50),
    ],
}

DATE_CODES = ["2024051501", "2024051502", "2024052001", "2024052803", "2024060101"]


def standard_rows():
    rows = []
    line = 0
    for vendor_index, (vendor, parts) in enumerate(PARTS.items()):
        for part_index, (part, name_spec, unit, price, small, medium, large) in enumerate(parts):
            # Two to four lines per part: the same date code more than once,
            # so the print run has quantities to add up.
            for repeat in range(2 + (vendor_index + part_index) % 3):
                line += 1
                date_code = DATE_CODES[(part_index + repeat // 2) % len(DATE_CODES)]
                quantity = small * (1 + (line % 4)) + (line * 37) % small
                data = ["", "", "", "", "", "", "", "", "", ""]
                data[1] = f"PO-2405-{100 + line:04d}"
                data[2] = "台灣製造"
                rows.append([
                    f"SO20240515{vendor_index + 1:02d}", line, "2024-05-15", part, name_spec,
                    unit, quantity, price, round(price * quantity, 2), "",
                    date_code, vendor, VENDORS[vendor], small, medium, large, *data,
                ])
    # Lines carrying several date codes: Data1 lists each with its quantity.
    for vendor, part_index, entries in (
        ("V1023", 0, [("2024051501", 15000), ("2024052001", 7500)]),
        ("V2087", 0, [("2024051502", 1200), ("2024052803", 800), ("2024060101", 350)]),
    ):
        line += 1
        part, name_spec, unit, price, small, medium, large = PARTS[vendor][part_index]
        quantity = sum(q for _, q in entries)
        mul_list = ";".join(f"{code}*{q}" for code, q in entries)
        rows.append([
            f"SO2024051599", line, "2024-05-15", part, name_spec, unit, quantity, price,
            round(price * quantity, 2), "多批號出貨", "MUL", vendor, VENDORS[vendor],
            small, medium, large, mul_list, f"PO-2405-{100 + line:04d}", "台灣製造",
            "", "", "", "", "", "", "",
        ])
    # Lines the print run's checks hold back, one of each on a part of its own,
    # so that a print run of any size logs each fault line once: a blank date
    # code, a date code of the wrong length, a MUL list whose quantities do not
    # add up to the delivered quantity, and a minimum of 0 per label.
    for part, name_spec, date_code, quantity, data1, minimums, note in (
        ("CHK-DC-BLANK", "檢查樣品 批號空白", "", 120, "", (10, 20, 50), "批號待補"),
        ("CHK-DC-SHORT", "檢查樣品 批號長度不足", "240515", 120, "", (10, 20, 50), "批號少碼"),
        ("CHK-MUL-SUM", "檢查樣品 多批號數量不符", "MUL", 200,
         "2024051501*100;2024052001*50", (10, 20, 50), "多批號合計不符"),
        ("CHK-MIN-ZERO", "檢查樣品 最小量未設定", DATE_CODES[0], 120, "", (0, 0, 0), "最小量為0"),
    ):
        line += 1
        rows.append([
            "SO2024051598", line, "2024-05-15", part, name_spec, "PCS", quantity, 1.0,
            float(quantity), note, date_code, "V4412", VENDORS["V4412"], *minimums,
            data1, f"PO-2405-{100 + line:04d}", "台灣製造", "", "", "", "", "", "", "",
        ])
    # Lines the load leaves out: nothing delivered, a return, no quantity at all.
    for quantity, note in ((0, "缺貨"), (-20, "退貨"), (None, "待確認")):
        line += 1
        part, name_spec, unit, price, small, medium, large = PARTS["V3150"][0]
        rows.append([
            "SO2024051503", line, "2024-05-15", part, name_spec, unit, quantity, price, 0, note,
            DATE_CODES[0], "V3150", VENDORS["V3150"], small, medium, large,
            "", "", "", "", "", "", "", "", "", "",
        ])
    return rows


def other_rows():
    rows = []
    customer_parts = [
        ("KB-2024-A01", "薄膜鍵盤 104 鍵 繁體注音", 150, "24W20", 10, 20, 50, True),
        ("KB-2024-A01", "薄膜鍵盤 104 鍵 繁體注音", 80, "24W21", 10, 20, 50, True),
        ("MS-OPT-880", "光學滑鼠 1600DPI 有線", 300, "24W19", 20, 50, 100, True),
        ("PAD-CLOTH-L", "布面滑鼠墊 大型 900×400", 60, "24W18", 5, 10, 30, False),
        ("HUB-USB3-4P", "USB 3.0 集線器 四埠 附電源", 45, "24W20", 5, 15, 30, True),
        ("ADP-12V-2A", "電源供應器 12V 2A 台規插頭", 120, "24W17", 10, 30, 60, True),
        ("MAN-ZH-TW-01", "使用說明書 繁體中文版", 500, "24W20", 50, 100, 250, False),
    ]
    for part, name_spec, quantity, date_code, small, medium, large, rohs in customer_parts:
        data = [f"LOT-{date_code}", "台北倉", "", "", "", "", "", "", "", "RoHS" if rohs else ""]
        rows.append([part, name_spec, quantity, date_code, *data, small, medium, large])
    rows.append(["MS-OPT-880", "光學滑鼠 1600DPI 有線", 0, "24W19", "", "", "", "", "", "", "",
                 "", "", "", 20, 50, 100])
    return rows


def create_table(db, name, columns, rows):
    # Columns without declared types: every value keeps the type it was given.
    column_list = ", ".join(f'"{c}"' for c in columns)
    db.execute(f'CREATE TABLE "{name}" ({column_list})')
    placeholders = ", ".join("?" for _ in columns)
    db.executemany(f'INSERT INTO "{name}" VALUES ({placeholders})', rows)


def main(argv):
    if len(argv) != 2:
        print("usage: python3 demo/make_demo_db.py <output.sqlite>", file=sys.stderr)
        return 2
    output = argv[1]
    temporary = output + ".tmp"
    if os.path.exists(temporary):
        os.remove(temporary)
    db = sqlite3.connect(temporary)
    try:
        create_table(db, "出貨明細", STANDARD_COLUMNS, standard_rows())
        create_table(db, "客戶出貨", OTHER_COLUMNS, other_rows())
        db.commit()
    finally:
        db.close()
    os.replace(temporary, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
