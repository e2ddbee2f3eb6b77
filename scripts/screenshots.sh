#!/bin/sh
# Takes the README's pictures from the real programs on the demo data:
#   scripts/screenshots.sh [folder of the built programs] [picture folder]
#   (defaults: build/bin and docs/images; relative folders count from the
#   repository's top folder)
# The windows run on a virtual X display without a window manager (xvfb-run),
# are driven with xdotool and taken with ImageMagick's import; a page of
# labels comes from MPRINT.EXE's PDF through pdftoppm.
set -eu
SELF=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
cd "$(dirname "$SELF")/.."
BIN=${1:-build/bin}
OUT=${2:-docs/images}
for program in LabelPrint MPRINT.EXE DataLinkEditor FormatEditor; do
  [ -x "$BIN/$program" ] || { echo "screenshots: $BIN/$program is not built" >&2; exit 1; }
done
case $BIN in /*) ;; *) BIN=$(pwd)/$BIN ;; esac
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)

if [ -z "${SCREENSHOTS_ON_DISPLAY:-}" ]; then
  # 1024 x 768 leaves room for the 792 x 635 main window in the middle.
  exec env SCREENSHOTS_ON_DISPLAY=1 xvfb-run -a -s "-screen 0 1024x768x24" "$SELF" "$BIN" "$OUT"
fi

# The settings show the demo folder's path: keep it short.
WORK=$(mktemp -d /tmp/labelprint.XXXXXX)
PIDS=""
cleanup() {
  for pid in $PIDS; do kill "$pid" 2> /dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT
sh demo/make-demo.sh "$BIN" "$WORK" > /dev/null
cd "$WORK"

# The visible window of a process, once it is shown.
window_of() {
  for _ in $(seq 50); do
    id=$(xdotool search --onlyvisible --pid "$1" 2> /dev/null | tail -n 1) || true
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.2
  done
  echo "screenshots: no window of process $1" >&2
  return 1
}

# A click at a point of a window, in the window's own coordinates.
click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

take() {
  import -window "$1" "$OUT/$2"
  echo "screenshots: $OUT/$2"
}

# The main window after Load (the tool button at the top left).
./LabelPrint &
MAIN_PID=$!
PIDS="$MAIN_PID"
MAIN=$(window_of "$MAIN_PID")
sleep 1
click "$MAIN" 48 44
sleep 2
take "$MAIN" main-window.png

# The setup dialog (the fourth tool button), a window of the same process.
click "$MAIN" 282 44
sleep 1
SETUP=$(xdotool search --onlyvisible --pid "$MAIN_PID" | grep -vx "$MAIN" | tail -n 1) ||
  { echo "screenshots: the setup dialog did not open" >&2; exit 1; }
take "$SETUP" setup-dialog.png
kill "$MAIN_PID"

# The preview of a small run: Load, the small size, then Preview (the sixth tool button).
./LabelPrint &
MAIN_PID=$!
PIDS="$PIDS $MAIN_PID"
MAIN=$(window_of "$MAIN_PID")
sleep 1
click "$MAIN" 48 44
sleep 2
click "$MAIN" 30 144
click "$MAIN" 438 44
sleep 2
PREVIEW=$(xdotool search --onlyvisible --pid "$MAIN_PID" | grep -vx "$MAIN" | tail -n 1) ||
  { echo "screenshots: the preview did not open" >&2; exit 1; }
take "$PREVIEW" preview.png
# The same run as a strip: the 連續顯示 check box, then the next label.
click "$PREVIEW" 482 22
sleep 1
click "$PREVIEW" 232 22
sleep 1
take "$PREVIEW" preview-strip.png
kill "$MAIN_PID"

# The data link editor on the demo's main.udl.
./DataLinkEditor main.udl &
EDITOR_PID=$!
PIDS="$PIDS $EDITOR_PID"
EDITOR=$(window_of "$EDITOR_PID")
sleep 1
take "$EDITOR" data-link-editor.png
kill "$EDITOR_PID"

# The format editor on the demo's medium format.
"$BIN/FormatEditor" formats/medium.fmt &
FORMAT_PID=$!
PIDS="$PIDS $FORMAT_PID"
FORMAT=$(window_of "$FORMAT_PID")
sleep 1
take "$FORMAT" format-editor.png
kill "$FORMAT_PID"

# Printed labels: a medium run of the demo, its first page at 300 dpi.
# The batch mode writes DATA.TXT; the engine is run here again to wait for it.
QT_QPA_PLATFORM=offscreen ./LabelPrint --print medium > /dev/null
QT_QPA_PLATFORM=offscreen ./MPRINT.EXE formats/medium.fmt DATA.TXT labels-medium.pdf 2> /dev/null || true
pdftoppm -png -r 300 -f 1 -l 1 -singlefile labels-medium.pdf "$OUT/labels-medium"
echo "screenshots: $OUT/labels-medium.png"

# A picture of an empty screen or a blank window packs into a few hundred bytes.
for picture in main-window setup-dialog preview preview-strip data-link-editor format-editor labels-medium; do
  size=$(stat -c %s "$OUT/$picture.png" 2> /dev/null || echo 0)
  if [ "$size" -lt 4000 ]; then
    echo "screenshots: $OUT/$picture.png is missing or nearly empty ($size bytes)" >&2
    exit 1
  fi
done
