#!/bin/sh
# Puts together a program folder with the demo data:
#   demo/make-demo.sh <folder of the built programs> <demo folder> [<folder in use>]
# The folder then holds LabelPrint, MPRINT.EXE and the data link editor, a
# SQLite database of one day's deliveries behind main.udl, the three label
# formats with the RoHS picture, and a settings file that prints to PDF.
# Its subfolder workbook/ is the same program folder with the same list as an
# .xlsx workbook behind its main.udl (a worksheet is the table 出貨明細$).
# The settings name the formats by absolute path: <folder in use> when the
# folder is put together for a package and installed elsewhere.
set -eu
BIN=$1
DEMO=$2
SOURCE=$(cd "$(dirname "$0")" && pwd)

mkdir -p "$DEMO"
DEMO=$(cd "$DEMO" && pwd)
IN_USE=${3:-$DEMO}
mkdir -p "$DEMO/workbook"
# LabelPrint reads main.udl and its settings beside itself: each folder has its copy.
for program in LabelPrint MPRINT.EXE DataLinkEditor; do
  if [ -e "$BIN/$program" ]; then
    cp "$BIN/$program" "$DEMO/"
    cp "$BIN/$program" "$DEMO/workbook/"
  fi
done
# The format editor needs nothing beside it.
if [ -e "$BIN/FormatEditor" ]; then cp "$BIN/FormatEditor" "$DEMO/"; fi

rm -f "$DEMO/orders.sqlite"
python3 "$SOURCE/make_demo_db.py" "$DEMO/orders.sqlite"
# Debian's openpyxl is a module of the system's python, whatever python3 is first on the PATH.
/usr/bin/python3 "$SOURCE/make_demo_workbook.py" "$DEMO/workbook/orders.xlsx"
rm -rf "$DEMO/formats"
mkdir -p "$DEMO/formats"
cp "$SOURCE/formats/"*.fmt "$SOURCE/formats/Rohs.bmp" "$DEMO/formats/"

UDL_HEAD='[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n'
printf "${UDL_HEAD}Provider=SQLite;Data Source=orders.sqlite\r\n" > "$DEMO/main.udl"
# The workbook's data link as the Windows data link editor writes it.
printf "${UDL_HEAD}"'Provider=Microsoft.ACE.OLEDB.12.0;Data Source=orders.xlsx;Extended Properties="Excel 12.0 Xml;HDR=YES"\r\n' \
  > "$DEMO/workbook/main.udl"

# The settings file holds code page 950, as the program writes it. The printer
# "PDF (labels.pdf)" makes the engine write labels.pdf into the working folder.
# Both folders print with the same formats.
write_settings() { # <table> <settings file>
  printf '[SETUP]\r\nTitle=Trelvic標籤列印系統\r\nTableName=%s\r\nLPrinter=PDF (labels.pdf)\r\nMPrinter=PDF (labels.pdf)\r\nSPrinter=PDF (labels.pdf)\r\nLFormat=%s/formats/large.fmt\r\nMFormat=%s/formats/medium.fmt\r\nSFormat=%s/formats/small.fmt\r\nGapLabel=1\r\nLastLabel=0\r\nOtherCustom=0\r\n' \
    "$1" "$IN_USE" "$IN_USE" "$IN_USE" | iconv -f UTF-8 -t CP950 > "$2"
}
write_settings '出貨明細' "$DEMO/LabelPrint.INI"
write_settings '出貨明細$' "$DEMO/workbook/LabelPrint.INI"
echo "demo ready in $DEMO"
