#!/usr/bin/env python3
"""Writes a SQLite database of delivery lines for the load benchmark.

Usage: python3 bench/make_bench_db.py <rows> <output.sqlite>

Table 出貨明細 has the standard 26-column layout with Traditional Chinese
names and specifications, ten-character date codes, a few Data columns in
use, and about one line in twenty with a quantity of 0 (not listed). The
rows come from a fixed seed, so every run measures the same table.
"""

import random
import sqlite3
import sys

COLUMNS = [
    "出貨單號", "序號", "交貨日期", "品號", "品名規格", "單位", "實交數", "單價",
    "金額", "備註", "DATE CODE", "廠商代碼", "廠商名稱", "小標最小量", "中標最小量",
    "大標最小量", "Data1", "Data2", "Data3", "Data4", "Data5", "Data6", "Data7",
    "Data8", "Data9", "Data10",
]

VENDOR_NAMES = ["台灣精密電子股份有限公司", "鴻達五金工業社", "永盛塑膠製品有限公司",
                "全興電線電纜股份有限公司", "大同包材企業行", "聯發光電科技股份有限公司"]
KINDS = ["晶片電阻", "積層陶瓷電容", "貼片發光二極體", "十字盤頭螺絲", "六角螺帽",
         "平華司", "外殼", "夾鏈袋", "電子線", "傳輸線", "連接器", "散熱片"]
SPECS = ["0603 10K ±1%", "0805 0.1uF 50V", "3528 白光", "M3×8 鍍鎳", "M3 鍍鋅",
         "M4 不鏽鋼304", "120×80×40 黑色", "8×10cm 透明", "22AWG 紅色", "1M 編織"]
NOTES = ["", "", "", "急件", "分批交貨", "客戶自取"]


def rows(count):
    rng = random.Random(20240515)
    for n in range(count):
        vendor = rng.randrange(300)
        part = rng.randrange(4000)
        kind = KINDS[part % len(KINDS)]
        minimum = [100, 200, 500, 1000][part % 4]
        yield (
            f"SO{20240000 + n // 40:08d}", n % 40 + 1, "2024-05-15",
            f"{'RES' if part % 3 else 'nut'}-{part:04d}",
            f"{kind} {SPECS[part % len(SPECS)]}", "PCS",
            0 if rng.randrange(20) == 0 else rng.randrange(1, 20000),
            round(rng.random() * 10, 2), round(rng.random() * 1000, 1),
            NOTES[rng.randrange(len(NOTES))],
            f"2024{rng.randrange(1, 13):02d}{rng.randrange(1, 29):02d}{rng.randrange(1, 5):02d}",
            f"V{vendor:04d}", VENDOR_NAMES[vendor % len(VENDOR_NAMES)],
            minimum, minimum * 2, minimum * 5,
            f"批號 L{rng.randrange(100000):05d}", "台灣製造", "", "", "", "", "", "", "",
            "Y" if part % 2 else "",
        )


def main():
    count, path = int(sys.argv[1]), sys.argv[2]
    db = sqlite3.connect(path)
    db.execute("drop table if exists [出貨明細]")
    db.execute("create table [出貨明細] (" + ", ".join(f"[{c}]" for c in COLUMNS) + ")")
    db.executemany("insert into [出貨明細] values (" + ",".join("?" * len(COLUMNS)) + ")",
                   rows(count))
    db.commit()
    db.close()


if __name__ == "__main__":
    main()
