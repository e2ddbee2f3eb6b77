#!/bin/sh
# Installs the Debian 12 packages needed to build, run and test the project.
#   scripts/install-deps.sh          build, run and test
#   scripts/install-deps.sh --bench  also the programs the benchmarks compare with
# One package per line, with the reason after the '#'.
set -eu
BENCH=no
case "${1:-}" in
  "") ;;
  --bench) BENCH=yes ;;
  *) echo "usage: scripts/install-deps.sh [--bench]" >&2; exit 2 ;;
esac

# Prints the package names of a list, without the comments.
names() { sed -e 's/#.*//' -e '/^[[:space:]]*$/d'; }

PACKAGES=$(names <<'EOF_PACKAGES'
build-essential        # C++ compiler and linker
cmake                  # build files, install rules, the Debian package (cpack)
ninja-build            # the build tool cmake generates for
pkg-config             # finds libraries for cmake
git                    # the format check lists tracked files
ccache                 # shared compiler cache for repeated builds
clang-format           # the format check in CI
dpkg-dev               # dpkg-shlibdeps: the package's library dependencies
file                   # cpack tells programs from data files with it
desktop-file-utils     # the package test checks the desktop entry
qt6-base-dev           # Qt Core, Gui, Widgets, Sql, PrintSupport, Network, Test
qt6-base-dev-tools     # moc and rcc
libqt6sql6-sqlite      # Qt's SQLite driver: the demo and most tests
libsqlite3-dev         # SQLite headers: the load reads SQLite results directly
libqt6sql6-odbc        # Qt's ODBC driver: data sources named by a DSN
libgl-dev              # OpenGL headers that Qt Gui's cmake files ask for
unixodbc               # ODBC driver manager at run time
unixodbc-dev           # ODBC headers
odbcinst               # registers ODBC drivers and DSNs
libsqliteodbc          # a real ODBC driver for the load tests
libzint-dev            # barcodes in MPRINT.EXE
libzip-dev             # unzips .xlsx and .ods workbooks
libfreexl-dev          # reads .xls workbooks
fonts-noto-cjk         # Traditional Chinese on screen and on labels
fontconfig             # font fallback for the window fonts
libgtest-dev           # GoogleTest
googletest             # GoogleTest sources and cmake files
sqlite3                # tests and the demo script look into database files
python3                # demo database script, engine program tests
python3-openpyxl       # writes the demo workbook and the .xlsx fixtures; the workbook benchmark's peer
python3-xlsxwriter     # writes .xlsx fixtures with shared and rich text, cached formulas
python3-odf            # writes the .ods fixtures
python3-xlwt           # writes the .xls fixtures
cups                   # tests print on queues of a private cupsd
cups-client            # lpadmin, lpstat, lp for the private cupsd
cups-daemon            # cupsd
cups-filters           # the PDF printer driver the queue tests use
poppler-utils          # pdfinfo, pdftotext, pdftoppm read the engine's PDFs
zbar-tools             # zbarimg reads the printed barcodes back
xvfb                   # xvfb-run: windows on a virtual display (screenshots)
xauth                  # xvfb-run needs it
x11-utils              # xprop: the window titles an X server holds
imagemagick            # import: screenshots of the virtual display
xdotool                # clicks the windows' buttons for the screenshots
time                   # /usr/bin/time: peak memory of the engine in its program tests
clang                  # builds the fuzz targets (libFuzzer, ASan, UBSan)
libclang-rt-14-dev     # libFuzzer and the sanitizer runtimes of clang 14
llvm                   # llvm-symbolizer: readable stacks in fuzz findings
EOF_PACKAGES
)

if [ "$BENCH" = yes ]; then
  PACKAGES="$PACKAGES
$(names <<'EOF_BENCH'
glabels                # glabels-3-batch: the engine benchmark's peer
glabels-data           # glabels' templates
hyperfine              # repeated timings in benchmarks
EOF_BENCH
)"
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# shellcheck disable=SC2086 # one word per package
$SUDO apt-get install -y --no-install-recommends $PACKAGES
