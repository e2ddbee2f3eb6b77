#!/usr/bin/env python3
"""Runs the built MPRINT.EXE as a program and checks what it prints.

usage: mprint_program_test.py MPRINT.EXE FORMATS_DIR CUPSD_SCRIPT pdf|faults|cups
Exit status 77 (skipped) only when a tool the check needs is not installed."""
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

ENGINE, FORMATS, CUPSD, SUITE = sys.argv[1:5]
SEPARATOR = ["FEED ONE SPACE LABEL", "", "", "", "", "1", "", ""]
# The engine's own output into labels.pdf: a name no CUPS queue can have.
OWN_PDF = "PDF (labels.pdf)"


def record(part, name, qty, date_code, rohs, copies, vendor):
    """One label run as the print run writes it: quantity right-aligned in two places."""
    return [part, name, "%2d" % qty, date_code, rohs, str(copies), part + vendor + date_code, vendor]


# The whole run of the label job builder's worked example, with real date codes and names.
FIVE_RECORDS = [
    record("p1-3008", "螺絲 不鏽鋼 M3x8", 25, "2405010001", "", 2, "V1"),
    SEPARATOR,
    record("p2-6080", "電解電容 470uF 25V", 100, "2405020002", "", 2, "V1"),
    record("p2-6080", "電解電容 470uF 25V", 50, "2405020002", "", 1, "V1"),
    SEPARATOR,
]


def write_data(folder, rows, name="DATA.TXT"):
    with open(os.path.join(folder, name), "wb") as f:
        for row in rows:
            f.write((row if isinstance(row, bytes) else ";".join(row).encode("cp950")) + b"\r\n")


def run_engine(folder, fmt, printer, env=None, data="DATA.TXT", preexec_fn=None, engine=None):
    return subprocess.run((engine or [ENGINE]) + [fmt, data, printer], cwd=folder,
                          capture_output=True, env=env, timeout=120, preexec_fn=preexec_fn)


def pdf_pages(path):
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
    return int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))


def pages_of(rows):
    """The labels a data file asks for, one per page: the key of a label, None for a blank one."""
    pages = []
    for row in rows:
        pages += [None if row[0] == SEPARATOR[0] else row] * int(row[5])
    return pages


def read_log(folder):
    with open(os.path.join(folder, "MPRINT.LOG"), encoding="utf-8") as f:
        return f.read()


class Folder(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="mprint-test-")
        self.addCleanup(shutil.rmtree, self.folder, True)


class PdfOutput(Folder):
    def test_five_records_one_page_per_label_with_keys_and_names(self):
        write_data(self.folder, FIVE_RECORDS)
        result = run_engine(self.folder, os.path.join(FORMATS, "medium.fmt"), OWN_PDF)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        pdf = os.path.join(self.folder, "labels.pdf")
        expected = pages_of(FIVE_RECORDS)
        self.assertEqual(pdf_pages(pdf), len(expected))

        subprocess.run(["pdftoppm", "-r", "300", "-png", pdf, os.path.join(self.folder, "page")], check=True)
        for number, label in enumerate(expected, start=1):
            with self.subTest(page=number):
                image = os.path.join(self.folder, "page-%d.png" % number)
                scan = subprocess.run(["zbarimg", "-q", "--raw", image], capture_output=True, text=True)
                keys = scan.stdout.split()
                text = subprocess.run(["pdftotext", "-f", str(number), "-l", str(number), pdf, "-"],
                                      capture_output=True, text=True, check=True).stdout
                if label is None:
                    self.assertEqual(keys, [])
                    self.assertEqual(text.strip(), "")
                else:
                    self.assertEqual(keys, [label[6]])
                    self.assertIn(label[1].split()[0], text)

        log = read_log(self.folder)
        self.assertIn("start: format", log)
        self.assertIn("end: 5 labels and 2 blank labels printed, 0 errors", log)

    def test_pdf_name_and_page_size_of_each_format(self):
        rows = [record("p1-3008", "螺絲 不鏽鋼 M3x8", 25, "2405010001",
                       os.path.join(FORMATS, "Rohs.bmp"), 3, "V1")]
        write_data(self.folder, rows)
        for fmt, size in (("small", (40, 27)), ("medium", (70, 37)), ("large", (100, 73))):
            with self.subTest(format=fmt):
                result = run_engine(self.folder, os.path.join(FORMATS, fmt + ".fmt"), fmt + ".pdf")
                self.assertEqual(result.returncode, 0, result.stderr.decode())
                info = subprocess.run(["pdfinfo", os.path.join(self.folder, fmt + ".pdf")],
                                      capture_output=True, text=True, check=True).stdout
                width, height = map(float, re.search(r"Page size:\s+([\d.]+) x ([\d.]+)", info).groups())
                # Label height plus the gap fed after it, in points.
                self.assertAlmostEqual(width * 25.4 / 72, size[0], delta=0.5)
                self.assertAlmostEqual(height * 25.4 / 72, size[1], delta=0.5)
                self.assertEqual(pdf_pages(os.path.join(self.folder, fmt + ".pdf")), 3)

    def test_empty_data_file_prints_nothing(self):
        write_data(self.folder, [])
        result = run_engine(self.folder, os.path.join(FORMATS, "medium.fmt"), OWN_PDF)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertFalse(os.path.exists(os.path.join(self.folder, "labels.pdf")))
        self.assertIn("end: 0 labels and 0 blank labels printed, 0 errors", read_log(self.folder))


GOOD = record("p1-3008", "螺絲 不鏽鋼 M3x8", 25, "2405010001", "", 2, "V1")


class DamagedInput(Folder):
    # name, format file text (None: the demo medium format), data rows, printer,
    # expected exit status, texts the log must hold, pages of labels.pdf (None: no file)
    CASES = [
        ("format_with_bad_line",
         "label width=70 height=37\ntext x=1 y=1 value={1}\n\ntxt x=1 y=9 value={2}\n",
         [GOOD], OWN_PDF, 2, ["format file", "line 4: unknown item \"txt\""], None),
        ("format_missing", "", [GOOD], OWN_PDF, 2,
         ["cannot read the format file", "case.fmt: does not exist"], None),
        ("label_of_a_kilometre", "label width=1000000 height=37\ntext x=1 y=1 value={1}\n", [GOOD],
         OWN_PDF, 2, ["line 1: width must be from 1 to 1000, not 1000000"], None),
        ("label_width_1e300", "label width=1e300 height=37\n", [GOOD], OWN_PDF, 2,
         ["line 1: width must be from 1 to 1000, not 1e300"], None),
        ("gap_1e308", "label width=70 height=37 gap=1e308\n", [GOOD], OWN_PDF, 2,
         ["line 1: gap must be from 0 to 100, not 1e308"], None),
        ("copies_too_large", None,
         [GOOD, record("p9", "螺帽 M3", 10, "2405010001", "", 1, "V1")[:5]
          + ["99999999999999999999", "k", "V1"]], OWN_PDF, 1,
         ["DATA.TXT line 2: field 6 (number of labels) is too large"], 2),
        ("data_line_with_five_fields", None,
         [GOOD, ["p9", "螺帽 M3", "10", "2405010001", ""], GOOD], OWN_PDF, 1,
         ["DATA.TXT line 2: has 5 fields, a record needs 8; line skipped", "1 errors"], 4),
        ("copies_without_digits", None,
         [GOOD, record("p9", "螺帽 M3", 10, "2405010001", "", 1, "V1")[:5] + ["x", "k", "V1"]], OWN_PDF, 1,
         ["DATA.TXT line 2: field 6 (number of labels) has no digits"], 2),
        ("missing_picture", None,
         [record("P1-3008", "螺絲 不鏽鋼 M3x8", 25, "2405010001", "/nonexistent/Rohs.bmp", 3, "V1")],
         OWN_PDF, 1, ["picture /nonexistent/Rohs.bmp cannot be read", "end: 3 labels"], 3),
        ("invalid_code_page_950_byte", None,
         [GOOD, b"p9;\xa1\x30;10;2405010001;;1;p9V12405010001;V1"], OWN_PDF, 1,
         ["DATA.TXT line 2: not code page 950"], 2),
        ("semicolon_in_vendor_code_shifts_fields", None,
         [GOOD[:7] + ["V;1"]], OWN_PDF, 0, ["line 1: warning: 1 fields more than 8"], 2),
        ("unknown_printer", None, [GOOD], "NoSuchQueue", 2, ["unknown printer \"NoSuchQueue\""], None),
        # PDF is a queue name like any other, not the engine's own output.
        ("pdf_is_a_queue_name", None, [GOOD], "PDF", 2, ["unknown printer \"PDF\""], None),
        ("printer_name_holding_a_password", None, [GOOD], "Provider=\"Foo;Password=S3CRET", 2,
         ["unknown printer \"Provider=\"Foo;Password=***"], None),
    ]

    def test_cases(self):
        for name, fmt_text, rows, printer, status, log_texts, pages in self.CASES:
            with self.subTest(case=name):
                folder = tempfile.mkdtemp(prefix=name + "-", dir=self.folder)
                write_data(folder, rows)
                fmt = os.path.join(FORMATS, "medium.fmt")
                if fmt_text is not None:
                    fmt = os.path.join(folder, "case.fmt")
                    if fmt_text:
                        with open(fmt, "w", encoding="utf-8") as f:
                            f.write(fmt_text)
                env = dict(os.environ, CUPS_SERVER=os.path.join(folder, "no-cupsd.sock"))
                result = run_engine(folder, fmt, printer, env)
                self.assertEqual(result.returncode, status, result.stderr.decode())
                log = read_log(folder)
                stderr = result.stderr.decode("utf-8")
                for text in log_texts:
                    self.assertIn(text, log)
                    self.assertIn(text, stderr)
                self.assertNotIn("S3CRET", log + stderr)
                pdf = os.path.join(folder, "labels.pdf")
                if pages is None:
                    self.assertFalse(os.path.exists(pdf))
                else:
                    self.assertEqual(pdf_pages(pdf), pages)

    def test_log_is_appended_run_after_run(self):
        write_data(self.folder, [GOOD])
        fmt = os.path.join(FORMATS, "medium.fmt")
        for _ in range(2):
            self.assertEqual(run_engine(self.folder, fmt, OWN_PDF).returncode, 0)
        self.assertEqual(read_log(self.folder).count("start: format"), 2)


class CupsQueue(Folder):
    def setUp(self):
        super().setUp()
        # Running as root, cupsd hands the spool to filters running as "lp".
        os.chmod(self.folder, 0o755)
        self.cups = os.path.join(self.folder, "cups")
        started = subprocess.run([CUPSD, "start", self.cups], capture_output=True, text=True)
        self.assertEqual(started.returncode, 0, started.stderr)
        self.addCleanup(subprocess.run, [CUPSD, "stop", self.cups])
        self.env = dict(os.environ, CUPS_SERVER=started.stdout.strip())
        self.device = os.path.join(self.folder, "device.pdf")
        added = subprocess.run([CUPSD, "add-queue", self.cups, "LabelQueue", self.device],
                               capture_output=True, text=True)
        self.assertEqual(added.returncode, 0, added.stderr)

    def wait_for_jobs(self):
        for _ in range(300):
            pending = subprocess.run(["lpstat", "-o"], env=self.env, capture_output=True, text=True).stdout
            if not pending.strip():
                return
            time.sleep(0.1)
        self.fail("the job did not finish: " + pending)

    def test_job_reaches_the_queue_with_one_page_per_label(self):
        write_data(self.folder, FIVE_RECORDS)
        result = run_engine(self.folder, os.path.join(FORMATS, "medium.fmt"), "LabelQueue", self.env)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.wait_for_jobs()
        completed = subprocess.run(["lpstat", "-W", "completed", "-o", "LabelQueue"], env=self.env,
                                   capture_output=True, text=True).stdout
        self.assertEqual(len(completed.strip().splitlines()), 1, completed)
        self.assertEqual(pdf_pages(self.device), len(pages_of(FIVE_RECORDS)))

    def test_label_printer_queue_gets_the_label_size(self):
        # A label printer's driver (ZPL) takes custom sizes, unlike the generic PDF driver.
        zpl = os.path.join(self.folder, "device.zpl")
        added = subprocess.run([CUPSD, "add-queue", self.cups, "ZplQueue", zpl,
                                "drv:///sample.drv/zebra.ppd"], capture_output=True, text=True)
        if added.returncode != 0:
            self.skipTest("no ZPL label printer driver: " + added.stderr)
        write_data(self.folder, FIVE_RECORDS)
        result = run_engine(self.folder, os.path.join(FORMATS, "medium.fmt"), "ZplQueue", self.env)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.wait_for_jobs()
        with open(zpl, "rb") as f:
            output = f.read()
        # One downloaded graphic per label: its bytes per row give the width and its
        # rows the height, in 203 dpi printer dots (70 x 37 mm is about 559 x 296).
        graphics = re.findall(rb"~DGR:CUPS\.GRF,(\d+),(\d+),", output)
        self.assertEqual(len(graphics), len(pages_of(FIVE_RECORDS)))
        for total, per_row in graphics:
            self.assertAlmostEqual(int(per_row) * 8, 559, delta=8)
            self.assertAlmostEqual(int(total) // int(per_row), 296, delta=8)
        for width in re.findall(rb"\^PW(\d+)", output):
            self.assertAlmostEqual(int(width), 559, delta=8)

    def test_a_queue_named_pdf_is_a_queue(self):
        device = os.path.join(self.folder, "pdf-queue.pdf")
        added = subprocess.run([CUPSD, "add-queue", self.cups, "PDF", device], capture_output=True, text=True)
        self.assertEqual(added.returncode, 0, added.stderr)
        write_data(self.folder, FIVE_RECORDS)
        result = run_engine(self.folder, os.path.join(FORMATS, "medium.fmt"), "PDF", self.env)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.wait_for_jobs()
        self.assertFalse(os.path.exists(os.path.join(self.folder, "labels.pdf")))
        self.assertEqual(pdf_pages(device), len(pages_of(FIVE_RECORDS)))

    def test_queue_names_are_checked(self):
        write_data(self.folder, FIVE_RECORDS)
        result = run_engine(self.folder, os.path.join(FORMATS, "medium.fmt"), "labelqueue", self.env)
        self.assertEqual(result.returncode, 2)
        self.assertIn("unknown printer \"labelqueue\" (known: LabelQueue)", read_log(self.folder))


LOG_LINE = re.compile(r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d MPRINT ")


class HostileInput(Folder):
    """Inputs and folders that someone else may have prepared: each must end in a plain
    message, never in a hang, a swollen process, a forged log line or a file written
    through a link."""

    def medium(self):
        return os.path.join(FORMATS, "medium.fmt")

    def test_arguments_that_look_like_qt_options_are_ours(self):
        write_data(self.folder, [GOOD])
        # A format path -platform used to make Qt take the next argument as its platform.
        missing = run_engine(self.folder, "-platform", OWN_PDF)
        self.assertEqual(missing.returncode, 2, missing.stderr.decode())
        self.assertIn("cannot read the format file -platform: does not exist",
                      read_log(self.folder))
        shutil.copy(self.medium(), os.path.join(self.folder, "-platform"))
        printed = run_engine(self.folder, "-platform", "-session.pdf")
        self.assertEqual(printed.returncode, 0, printed.stderr.decode())
        self.assertEqual(pdf_pages(os.path.join(self.folder, "-session.pdf")), 2)

    def test_line_breaks_in_values_stay_inside_one_log_line(self):
        write_data(self.folder, [record("p1-3008", "螺絲", 25, "2405010001", "no\rsuch.bmp", 1, "V1")])
        result = run_engine(self.folder, self.medium(), "Bad\rQueue\n2026-01-01 00:00:00 MPRINT end",
                            dict(os.environ, CUPS_SERVER=os.path.join(self.folder, "none.sock")))
        self.assertEqual(result.returncode, 2)
        log = read_log(self.folder)
        self.assertIn('unknown printer "Bad\\rQueue\\n2026-01-01 00:00:00 MPRINT end"', log)
        for line in log.split("\n")[:-1]:
            self.assertRegex(line, LOG_LINE)
        self.assertIn('"Bad\\rQueue\\n2026-01-01', result.stderr.decode("utf-8"))

    def test_picture_named_by_a_record_may_be_a_fifo_or_a_folder(self):
        os.mkfifo(os.path.join(self.folder, "fifo.bmp"))
        os.mkdir(os.path.join(self.folder, "folder.bmp"))
        write_data(self.folder, [record("P1", "螺絲", 25, "2405010001", name, 1, "V1")
                                 for name in ("fifo.bmp", "folder.bmp")])
        result = run_engine(self.folder, self.medium(), OWN_PDF)
        self.assertEqual(result.returncode, 1, result.stderr.decode())
        log = read_log(self.folder)
        self.assertIn("picture fifo.bmp cannot be read (fifo.bmp: is a FIFO, not a regular file)", log)
        self.assertIn("folder.bmp: is a folder, not a regular file", log)
        self.assertEqual(pdf_pages(os.path.join(self.folder, "labels.pdf")), 2)

    def test_data_and_format_files_that_are_no_regular_files(self):
        write_data(self.folder, [GOOD])
        os.mkfifo(os.path.join(self.folder, "fifo"))
        for fmt, data, says in (
                ("fifo", "DATA.TXT", "cannot read the format file fifo: is a FIFO, not a regular file"),
                (self.folder, "DATA.TXT", "cannot read the format file %s: is a folder" % self.folder),
                (self.medium(), "fifo", "cannot read the data file %s/fifo: is a FIFO" % self.folder),
                (self.medium(), "/dev/zero", "cannot read the data file /dev/zero: is a device")):
            with self.subTest(format=fmt, data=data):
                result = run_engine(self.folder, fmt, OWN_PDF, data=data)
                self.assertEqual(result.returncode, 2, result.stderr.decode())
                self.assertIn(says, read_log(self.folder))

    def test_data_file_over_its_bound_prints_nothing(self):
        with open(os.path.join(self.folder, "DATA.TXT"), "wb") as f:
            f.truncate(64 * 1024 * 1024 + 1)
        result = run_engine(self.folder, self.medium(), OWN_PDF)
        self.assertEqual(result.returncode, 2)
        self.assertIn("DATA.TXT: is larger than 64 MB", read_log(self.folder))

    def test_line_of_ten_megabytes_is_skipped_without_being_held(self):
        long_line = b"p1;" + b"x" * (10 * 1024 * 1024) + b";25;2405010001;;1;k;V1"
        write_data(self.folder, [GOOD, long_line, GOOD])
        result = run_engine(self.folder, self.medium(), OWN_PDF,
                            engine=["/usr/bin/time", "-f", "peak-kb %M", ENGINE])
        self.assertEqual(result.returncode, 1, result.stderr.decode())
        self.assertIn("DATA.TXT line 2: is longer than 64 KB; line skipped", read_log(self.folder))
        self.assertEqual(pdf_pages(os.path.join(self.folder, "labels.pdf")), 4)
        peak_kb = int(re.search(r"peak-kb (\d+)", result.stderr.decode()).group(1))
        # The engine with Qt and fonts loaded takes about 100 MB; holding the line
        # and its copies took several hundred more.
        self.assertLess(peak_kb, 250 * 1024)

    def test_a_flood_of_bad_lines_is_counted_not_logged_line_by_line(self):
        with open(os.path.join(self.folder, "DATA.TXT"), "wb") as f:
            f.write(b"\r\n" * 200000)
        result = run_engine(self.folder, self.medium(), OWN_PDF)
        self.assertEqual(result.returncode, 1)
        log = read_log(self.folder)
        self.assertEqual(log.count("error: "), 100)
        self.assertIn("DATA.TXT line 100: has 1 fields", log)
        self.assertNotIn("DATA.TXT line 101:", log)
        self.assertIn("end: 0 labels and 0 blank labels printed, 200000 errors "
                      "(the first 100 are logged above, 199900 more were only counted)", log)

    def test_links_in_the_working_folder_are_not_followed(self):
        write_data(self.folder, [GOOD])
        target = os.path.join(self.folder, "elsewhere")
        with open(target, "wb") as f:
            f.write(b"keep")
        os.symlink(target, os.path.join(self.folder, "labels.pdf"))
        os.symlink(target, os.path.join(self.folder, "MPRINT.LOG"))
        result = run_engine(self.folder, self.medium(), OWN_PDF)
        self.assertEqual(result.returncode, 2)
        stderr = result.stderr.decode()
        self.assertIn("cannot write the log %s/MPRINT.LOG: it is a symbolic link" % self.folder, stderr)
        self.assertIn("%s/labels.pdf is a symbolic link; the PDF is not written" % self.folder, stderr)
        with open(target, "rb") as f:
            self.assertEqual(f.read(), b"keep")
        self.assertTrue(os.path.islink(os.path.join(self.folder, "labels.pdf")))

    def test_a_fifo_named_like_the_log_does_not_block_the_engine(self):
        write_data(self.folder, [GOOD])
        os.mkfifo(os.path.join(self.folder, "MPRINT.LOG"))
        result = run_engine(self.folder, self.medium(), OWN_PDF)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertIn("cannot write the log %s/MPRINT.LOG: it is not a regular file" % self.folder,
                      result.stderr.decode())
        self.assertEqual(pdf_pages(os.path.join(self.folder, "labels.pdf")), 2)

    def test_a_full_disk_keeps_the_last_complete_pdf(self):
        write_data(self.folder, [GOOD])
        self.assertEqual(run_engine(self.folder, self.medium(), OWN_PDF).returncode, 0)
        pdf = os.path.join(self.folder, "labels.pdf")
        with open(pdf, "rb") as f:
            before = f.read()
        write_data(self.folder, [record("p1-3008", "螺絲 不鏽鋼 M3x8", 25, "2405010001", "", 100, "V1")])

        def small_disk():
            # Writes past 64 KB fail as on a full disk, instead of killing the engine.
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (64 * 1024, 64 * 1024))

        result = run_engine(self.folder, self.medium(), OWN_PDF, preexec_fn=small_disk)
        self.assertEqual(result.returncode, 2, result.stderr.decode())
        self.assertIn("error: cannot write the PDF file %s: the file system took no more bytes" % pdf, read_log(self.folder))
        with open(pdf, "rb") as f:
            self.assertEqual(f.read(), before)
        self.assertEqual(sorted(os.listdir(self.folder)), ["DATA.TXT", "MPRINT.LOG", "labels.pdf"])


NEEDS = {"pdf": ["pdfinfo", "pdftoppm", "pdftotext", "zbarimg"], "faults": ["pdfinfo"],
         "hostile": ["pdfinfo"],
         "cups": ["pdfinfo", "lpstat", "lpadmin"]}
SUITES = {"pdf": PdfOutput, "faults": DamagedInput, "hostile": HostileInput, "cups": CupsQueue}

if __name__ == "__main__":
    os.environ["PATH"] += os.pathsep + "/usr/sbin"
    missing = [tool for tool in NEEDS[SUITE] if shutil.which(tool) is None]
    if SUITE == "cups" and shutil.which("cupsd") is None:
        missing.append("cupsd")
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        sys.exit(77)
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(SUITES[SUITE])
    outcome = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if outcome.wasSuccessful() else 1)
