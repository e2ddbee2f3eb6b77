#!/usr/bin/env python3
"""The demo's delivery list shows each check of the print run at work once.

usage: demo_checks_test.py LabelPrint DEMO_SCRIPT
A demo folder is put together by the demo script, with a stand-in for
MPRINT.EXE that does nothing; then the batch mode prints each size."""
import os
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


class DemoChecks(unittest.TestCase):
    def test_each_fault_line_once_for_each_size(self):
        with tempfile.TemporaryDirectory() as work:
            demo = os.path.join(work, "demo")
            subprocess.run(["sh", DEMO_SCRIPT, os.path.dirname(LABELPRINT), demo], check=True,
                           capture_output=True)
            engine = os.path.join(demo, "MPRINT.EXE")
            with open(engine, "w") as f:
                f.write(ENGINE_STAND_IN)
            os.chmod(engine, 0o755)
            env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
            for size in ("small", "medium", "large"):
                with self.subTest(size=size):
                    done = subprocess.run(["./LabelPrint", "--print", size], cwd=demo, env=env,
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
                    with open(os.path.join(demo, "DATA.TXT"), "rb") as f:
                        data = f.read().decode("cp950")
                    self.assertIn("RES-0603-10K;", data)
                    for part, _ in FAULTS:
                        self.assertNotIn(part + ";", data)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
