#!/usr/bin/env python3
"""Runs the benchmark pairs and prints one Markdown table (called by bench/run.sh).

Each pair runs A and B alternately, --runs times each, under /usr/bin/time; a row
shows the medians of wall time and peak resident memory, and A's ratio to B.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import tempfile

TABLE = "出貨明細"
STATEMENT = f"select * from {TABLE} order by [廠商代碼],[品號]"


def timed(command, cwd, env=None):
    """Wall seconds and peak RSS in MB of one run; output goes to /dev/null."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as report:
        subprocess.run(["/usr/bin/time", "-o", report.name, "-f", "%e %M"] + command,
                       cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=True)
        wall, kb = report.read().split()[-2:]
        return float(wall), int(kb) / 1024


def pair(a, b, runs):
    """Medians of (seconds, MB) for a and b, run alternately."""
    results = {"a": [], "b": []}
    for _ in range(runs):
        results["a"].append(a())
        results["b"].append(b())
    return [(statistics.median(t for t, _ in results[k]), statistics.median(m for _, m in results[k]))
            for k in ("a", "b")]


def program_folder(bin_dir, database, work):
    """A folder with LabelPrint, its settings, main.udl, the data and a no-op engine."""
    folder = os.path.join(work, os.path.basename(database))
    os.makedirs(folder)
    shutil.copy(os.path.join(bin_dir, "LabelPrint"), folder)
    os.symlink(database, os.path.join(folder, "orders.sqlite"))
    with open(os.path.join(folder, "main.udl"), "wb") as udl:
        udl.write(b"[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
                  b"Provider=SQLite;Data Source=orders.sqlite\r\n")
    settings = (f"[SETUP]\r\nTitle=Bench\r\nTableName={TABLE}\r\nSPrinter=PDF\r\nMPrinter=PDF\r\n"
                "LPrinter=PDF\r\nSFormat=small.fmt\r\nMFormat=medium.fmt\r\nLFormat=large.fmt\r\n"
                "GapLabel=1\r\nLastLabel=0\r\nOtherCustom=0\r\n")
    with open(os.path.join(folder, "LabelPrint.INI"), "wb") as ini:
        ini.write(settings.encode("cp950"))
    engine = os.path.join(folder, "MPRINT.EXE")
    with open(engine, "w") as script:
        script.write("#!/bin/sh\nexit 0\n")
    os.chmod(engine, 0o755)
    return folder


def seconds(value):
    return f"{value:.3f} s" if value < 10 else f"{value:.1f} s"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--sizes", type=int, nargs="+", required=True)
    parser.add_argument("--engine-script", required=True)
    args = parser.parse_args()
    if args.runs < 5:
        parser.error("at least 5 runs")

    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    lines = [f"| figure (medians of {args.runs} runs, A and B alternating) | A | B | A ÷ B |",
             "|---|---|---|---|"]
    growth = []
    with tempfile.TemporaryDirectory() as work:
        folders = {}
        for rows in args.sizes:
            database = os.path.join(args.data, f"orders-{rows}.sqlite")
            folder = folders[rows] = program_folder(args.bin, database, work)
            listing = lambda f=folder: timed(["./LabelPrint", "--list"], f, env)
            cli = lambda d=database: timed(["sqlite3", "-tabs", d, STATEMENT], work)
            (ta, ma), (tb, mb) = pair(listing, cli, args.runs)
            name = f"{rows:,} rows"
            lines.append(f"| load {name}: `LabelPrint --list` (A) vs `sqlite3 -tabs` (B), time "
                         f"| {seconds(ta)} | {seconds(tb)} | {ta / tb:.2f}× |")
            lines.append(f"| load {name}: peak RSS | {ma:.0f} MB | {mb:.0f} MB | {ma / mb:.1f}× |")
            growth.append((rows, ta, tb, ma))

        rows = 100000 if 100000 in folders else args.sizes[-1]
        folder = folders[rows]
        # --yes: 100,000 rows ask for more labels than MaxLabels lets through unasked.
        printing = lambda: timed(["./LabelPrint", "--print", "small", "--yes"], folder, env)
        listing = lambda: timed(["./LabelPrint", "--list"], folder, env)
        (ta, ma), (tb, mb) = pair(printing, listing, args.runs)
        lines.append(f"| print run {rows:,} rows: `--print small --yes`, engine a no-op (A) vs `--list` "
                     f"(B), time | {seconds(ta)} | {seconds(tb)} | {ta / tb:.2f}× |")
        lines.append(f"| print run {rows:,} rows: peak RSS | {ma:.0f} MB | {mb:.0f} MB "
                     f"| {ma / mb:.1f}× |")

        engine = {"MPRINT.EXE": [], "glabels-3-batch": []}
        for _ in range(args.runs):
            out = subprocess.run(["sh", args.engine_script, os.path.join(args.bin, "MPRINT.EXE"),
                                  "1000"], capture_output=True, text=True, check=True).stdout
            for program, wall, kb in re.findall(r"^(MPRINT\.EXE|glabels-3-batch): ([\d.]+) s wall, "
                                                r"(\d+) KB max RSS", out, re.M):
                engine[program].append((float(wall), int(kb) / 1024))
        (ta, ma), (tb, mb) = [(statistics.median(t for t, _ in engine[p]),
                               statistics.median(m for _, m in engine[p])) for p in engine]
        lines.append(f"| engine 1,000 labels to PDF: `MPRINT.EXE` (A) vs `glabels-3-batch` (B), "
                     f"time | {seconds(ta)} | {seconds(tb)} | {ta / tb:.2f}× |")
        lines.append(f"| engine 1,000 labels: peak RSS | {ma:.0f} MB | {mb:.0f} MB "
                     f"| {ma / mb:.2f}× |")

    for rows, ta, tb, _ in growth:
        lines.append(f"| growth: time per row at {rows:,} rows, `--list` (A) vs `sqlite3` (B) "
                     f"| {ta / rows * 1e6:.1f} µs | {tb / rows * 1e6:.1f} µs | {ta / tb:.2f}× |")
    if len(growth) > 1:
        (small, _, _, small_mb), (large, _, _, large_mb) = growth[0], growth[-1]
        per_row = (large_mb - small_mb) * 1024 * 1024 / (large - small)
        lines.append(f"| growth: peak RSS per row of `--list` beyond the {small:,}-row run "
                     f"({large:,} rows) | {per_row:.0f} bytes | | |")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
