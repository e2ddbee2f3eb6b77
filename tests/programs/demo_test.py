#!/usr/bin/env python3
"""The demo folder as the demo script puts it together.

usage: demo_test.py LabelPrint DEMO_SCRIPT
The demo's delivery list shows each check of the print run at work once, and
its workbook folder lists the same rows from the .xlsx workbook as the demo
database gives. MPRINT.EXE is replaced by a stand-in that does nothing."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

LABELPRINT, DEMO_SCRIPT = sys.argv[1:3]

# The part each fault is shown on, and the text of its log line.
FAULTS = [
    ("CHK-DC-BLANK", " DateCode為空白錯誤!"),
    ("CHK-DC-SHORT", " DateCode[240515]長度不等於10碼!"),
    ("CHK-MUL-SUM", " MUL DateCode 錯誤!"),
    ("CHK-MIN-ZERO", " 最小單位設定錯誤!"),
]
OTHER_FAULTS = ["錯誤!", "長度不等於10碼!", "數量超出範圍!", "標籤資料"]

# The engine is started and not waited for: the stand-in leaves no file behind.
ENGINE_STAND_IN = "#!/bin/sh\nexit 0\n"

# Log lines begin with the time of day, which differs between two runs.
LOG_TIME = re.compile(r"^\S*\d{1,2}:\d{2}:\d{2}(?= )")

ENV = dict(os.environ, QT_QPA_PLATFORM="offscreen")


class Demo(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        cls.demo = os.path.join(cls.work.name, "demo")
        cls.workbook = os.path.join(cls.demo, "workbook")
        subprocess.run(["sh", DEMO_SCRIPT, os.path.dirname(LABELPRINT), cls.demo], check=True,
                       capture_output=True)
        for folder in (cls.demo, cls.workbook):
            engine = os.path.join(folder, "MPRINT.EXE")
            with open(engine, "w") as f:
                f.write(ENGINE_STAND_IN)
            os.chmod(engine, 0o755)

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def list_rows(self, folder):
        done = subprocess.run(["./LabelPrint", "--list"], cwd=folder, env=ENV,
                              capture_output=True, timeout=120)
        self.assertEqual(done.stderr.decode("utf-8"), "")
        self.assertEqual(done.returncode, 0)
        return [LOG_TIME.sub("<time>", line) for line in done.stdout.decode("utf-8").splitlines()]

    def test_workbook_lists_the_rows_of_the_database(self):
        expected = self.list_rows(self.demo)
        actual = self.list_rows(self.workbook)
        self.assertEqual(actual, expected)
        # Every delivered line of the day, from the first vendor's parts on.
        self.assertEqual(expected[:2], ["<time> 資料載入中...", "<time> 資料載入完成!"])
        self.assertGreater(len(expected), 30)
        self.assertRegex(expected[2], r"^\s+1\t1\tV1023\tCAP-0805-104\t")

    def test_each_fault_line_once_for_each_size(self):
        for size in ("small", "medium", "large"):
            with self.subTest(size=size):
                done = subprocess.run(["./LabelPrint", "--print", size], cwd=self.demo, env=ENV,
                                      capture_output=True, timeout=120)
                log = done.stdout.decode("utf-8").splitlines()
                self.assertEqual(done.returncode, 0, done.stderr.decode("utf-8"))
                for part, text in FAULTS:
                    lines = [line for line in log if text in line]
                    self.assertEqual(len(lines), 1, "\n".join(log))
                    self.assertIn(")" + part + text, lines[0])
                # No other demo line trips a check.
                faulty = [line for line in log if any(t in line for t in OTHER_FAULTS)]
                self.assertEqual(len(faulty), len(FAULTS), "\n".join(faulty))
                # The good lines still reach the label data, the faulty ones do not.
                with open(os.path.join(self.demo, "DATA.TXT"), "rb") as f:
                    data = f.read().decode("cp950")
                self.assertIn("RES-0603-10K;", data)
                for part, _ in FAULTS:
                    self.assertNotIn(part + ";", data)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
