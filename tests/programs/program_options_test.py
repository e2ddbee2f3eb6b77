#!/usr/bin/env python3
"""Every program answers --help, --version and an unknown option the same way.

usage: program_options_test.py VERSION PROGRAM...
The programs are copied into a folder of their own and run without a display:
answering these must neither need one nor leave a file behind."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

VERSION = sys.argv[1]
PROGRAMS = sys.argv[2:]
SCREEN_LINES = 24

# option, exit status, stream that holds the answer, what the answer starts with ({} = name)
CASES = [
    ("--help", 0, "stdout", "usage: {} "),
    ("--version", 0, "stdout", "{} " + VERSION + "\n"),
    ("--no-such-option", 2, "stderr", None),
    ("-x", 2, "stderr", None),
]


class ProgramOptions(unittest.TestCase):
    def test_each_program_and_option(self):
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        for path in PROGRAMS:
            name = os.path.basename(path)
            for option, status, stream, start in CASES:
                with self.subTest(program=name, option=option), \
                        tempfile.TemporaryDirectory() as folder:
                    program = shutil.copy(path, folder)
                    done = subprocess.run([program, option], cwd=folder, env=env,
                                          capture_output=True, timeout=60)
                    out = done.stdout.decode("utf-8")
                    err = done.stderr.decode("utf-8")
                    self.assertEqual(done.returncode, status, err)
                    answer, other = (out, err) if stream == "stdout" else (err, out)
                    self.assertEqual(other, "")
                    usage = "usage: {} ".format(name)
                    if start is None:
                        self.assertIn(usage, answer)
                    else:
                        self.assertTrue(answer.startswith(start.format(name)), answer)
                    if option == "--help":
                        self.assertLessEqual(answer.count("\n"), SCREEN_LINES)
                    self.assertEqual(os.listdir(folder), [name])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
