#!/usr/bin/env python3
"""LabelPrint --print hands the engine a format path and a printer name that begin
with "-"; the engine must take them as its own arguments, not as options of Qt.

usage: batch_print_arguments_test.py BIN_DIR DEMO_SCRIPT
Exit status 77 (skipped) only when pdfinfo is not installed."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

BIN, DEMO_SCRIPT = sys.argv[1:3]


def pdf_pages(path):
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
    return int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))


class BatchPrint(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="batch-args-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        subprocess.run(["sh", DEMO_SCRIPT, BIN, self.folder], check=True, capture_output=True)

    def set_small_label(self, fmt, printer):
        ini = os.path.join(self.folder, "LabelPrint.INI")
        with open(ini, "rb") as f:
            text = f.read()
        text = re.sub(rb"SFormat=[^\r\n]*", b"SFormat=" + fmt.encode(), text)
        text = re.sub(rb"SPrinter=[^\r\n]*", b"SPrinter=" + printer.encode(), text)
        with open(ini, "wb") as f:
            f.write(text)

    def engine_log(self):
        """The engine runs on after the batch mode; its last line tells when it is done."""
        log = os.path.join(self.folder, "MPRINT.LOG")
        for _ in range(600):
            if os.path.exists(log):
                with open(log, encoding="utf-8") as f:
                    text = f.read()
                if " MPRINT end: " in text:
                    return text
            time.sleep(0.1)
        self.fail("the engine wrote no end line")

    def test_format_and_printer_beginning_with_a_dash(self):
        formats = os.path.join(self.folder, "formats")
        shutil.copy(os.path.join(formats, "small.fmt"), os.path.join(self.folder, "-platform"))
        shutil.copy(os.path.join(formats, "Rohs.bmp"), self.folder)
        self.set_small_label("-platform", "-session.pdf")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        batch = subprocess.run(["./LabelPrint", "--print", "small"], cwd=self.folder, env=env,
                               capture_output=True, timeout=120)
        self.assertEqual(batch.returncode, 0, batch.stderr.decode())
        log = self.engine_log()
        self.assertIn('start: format "-platform", data "DATA.TXT", printer "-session.pdf"', log)
        end = re.search(r"end: (\d+) labels and (\d+) blank labels printed, 0 errors", log)
        self.assertIsNotNone(end, log)
        labels, blanks = int(end.group(1)), int(end.group(2))
        self.assertGreater(labels, 0)
        self.assertEqual(pdf_pages(os.path.join(self.folder, "-session.pdf")), labels + blanks)


if __name__ == "__main__":
    if shutil.which("pdfinfo") is None:
        print("skipped: not installed: pdfinfo")
        sys.exit(77)
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(BatchPrint)
    outcome = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if outcome.wasSuccessful() else 1)
