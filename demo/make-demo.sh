#!/bin/sh
# Puts together a program folder with the demo data:
#   demo/make-demo.sh <folder of the built programs> <demo folder> [<folder in use>]
# The folder then holds LabelPrint, MPRINT.EXE and the data link editor, a
# SQLite database of one day's deliveries behind main.udl, the three label
# formats with the RoHS picture, and a settings file that prints to PDF.
# The settings name the formats by absolute path: <folder in use> when the
# folder is put together for a package and installed elsewhere.
set -eu
BIN=$1
DEMO=$2
SOURCE=$(cd "$(dirname "$0")" && pwd)

mkdir -p "$DEMO"
DEMO=$(cd "$DEMO" && pwd)
IN_USE=${3:-$DEMO}
for program in LabelPrint MPRINT.EXE DataLinkEditor FormatEditor; do
  if [ -e "$BIN/$program" ]; then cp "$BIN/$program" "$DEMO/"; fi
done

rm -f "$DEMO/orders.sqlite"
python3 "$SOURCE/make_demo_db.py" "$DEMO/orders.sqlite"
rm -rf "$DEMO/formats"
mkdir -p "$DEMO/formats"
cp "$SOURCE/formats/"*.fmt "$SOURCE/formats/Rohs.bmp" "$DEMO/formats/"

printf '[oledb]\r\n; Everything after this line is an OLE DB initstring\r\nProvider=SQLite;Data Source=orders.sqlite\r\n' \
  > "$DEMO/main.udl"

# The settings file holds code page 950, as the program writes it. The printer
# "PDF (labels.pdf)" makes the engine write labels.pdf into the working folder.
printf '[SETUP]\r\nTitle=Trelvic標籤列印系統\r\nTableName=出貨明細\r\nLPrinter=PDF (labels.pdf)\r\nMPrinter=PDF (labels.pdf)\r\nSPrinter=PDF (labels.pdf)\r\nLFormat=%s/formats/large.fmt\r\nMFormat=%s/formats/medium.fmt\r\nSFormat=%s/formats/small.fmt\r\nGapLabel=1\r\nLastLabel=0\r\nOtherCustom=0\r\n' \
  "$IN_USE" "$IN_USE" "$IN_USE" | iconv -f UTF-8 -t CP950 > "$DEMO/LabelPrint.INI"
echo "demo ready in $DEMO"
