#!/bin/sh
# Builds the Debian package, installs it on this machine with apt-get, runs the
# installed program on its demo data and purges the package again.
#   scripts/test-package.sh [build folder]     (default: build)
# It changes the system, so it runs only as root and only where no labelprint
# is installed; anywhere else it says so and leaves the machine alone. CI runs it.
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
PROGRAM_DIR=/opt/labelprint
SETTINGS_DIR=/var/opt/labelprint

if [ "$(id -u)" -ne 0 ]; then
  echo "package test skipped: it installs a package on this machine and needs root (CI runs it)"
  exit 0
fi
if dpkg-query -W -f='${Status}\n' labelprint 2> /dev/null | grep -q 'installed' ||
  [ -e "$PROGRAM_DIR" ] || [ -e "$SETTINGS_DIR" ]; then
  echo "package test skipped: labelprint is already on this machine and is left as it is"
  exit 0
fi

fail() {
  echo "package test FAILED: $*" >&2
  exit 1
}

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# cpack packs what is built and builds nothing itself.
cmake --build "$BUILD_DIR" -j"$(nproc)" --target LabelPrint mprint DataLinkEditor FormatEditor package_files
rm -f "$BUILD_DIR"/labelprint_*.deb
(cd "$BUILD_DIR" && cpack -G DEB)
set -- "$BUILD_DIR"/labelprint_*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then fail "cpack made no single labelprint_*.deb"; fi
PACKAGE=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
dpkg-deb --field "$PACKAGE" Depends | grep -q 'libqt6widgets6' ||
  fail "the package's dependencies lack the Qt libraries (dpkg-shlibdeps)"

WORK=$(mktemp -d)
GROUP_WAS_THERE=no
if getent group labelprint > /dev/null; then GROUP_WAS_THERE=yes; fi
cleanup() {
  apt-get -o DPkg::Lock::Timeout=600 purge -y labelprint > /dev/null 2>&1 || true
  if [ "$GROUP_WAS_THERE" = no ]; then groupdel labelprint 2> /dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

export DEBIAN_FRONTEND=noninteractive
# Other apt-get runs on this machine may hold the lock for a while: wait for it.
apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "$PACKAGE"

for file in LabelPrint MPRINT.EXE DataLinkEditor FormatEditor; do
  [ -x "$PROGRAM_DIR/$file" ] || fail "$PROGRAM_DIR/$file is missing or not executable"
done
for file in formats/small.fmt formats/medium.fmt formats/large.fmt formats/Rohs.bmp \
  /usr/share/applications/labelprint.desktop /usr/share/applications/labelprint-formateditor.desktop \
  /usr/share/icons/hicolor/48x48/apps/labelprint.png \
  /usr/share/icons/hicolor/256x256/apps/labelprint.png; do
  case $file in /*) ;; *) file=$PROGRAM_DIR/$file ;; esac
  [ -s "$file" ] || fail "$file is missing or empty"
done
for entry in labelprint labelprint-formateditor; do
  desktop-file-validate /usr/share/applications/$entry.desktop ||
    fail "the desktop entry $entry.desktop is not valid"
done

# The settings are the operators' to change, the program folder is not.
owner() { stat -L -c "$1" "$2" 2> /dev/null || true; }
[ "$(owner '%G %a' "$SETTINGS_DIR")" = "labelprint 2775" ] ||
  fail "$SETTINGS_DIR is not the group's with new files staying in it"
[ "$(owner '%G %a' "$PROGRAM_DIR/LabelPrint.INI")" = "labelprint 664" ] ||
  fail "LabelPrint.INI is not writable by the group"
[ "$(owner '%G %a' "$PROGRAM_DIR/main.udl")" = "labelprint 660" ] ||
  fail "main.udl is not the group's alone"
[ "$(owner '%U %a' "$PROGRAM_DIR")" = "root 755" ] || fail "$PROGRAM_DIR is writable by others"

# The installed program lists the same rows as a demo folder next to the build.
sh demo/make-demo.sh "$BUILD_DIR/bin" "$WORK/demo" > /dev/null
(cd "$WORK/demo" && QT_QPA_PLATFORM=offscreen ./LabelPrint --list) > "$WORK/expected.txt"
mkdir "$WORK/run"
(cd "$WORK/run" && QT_QPA_PLATFORM=offscreen "$PROGRAM_DIR/LabelPrint" --list) > "$WORK/listed.txt" ||
  fail "$PROGRAM_DIR/LabelPrint --list failed"
# Log lines start with their time of day, which may differ between the runs.
rows_of() { grep -v '^[0-9][0-9]:[0-9][0-9]:[0-9][0-9] ' "$1" || true; }
rows_of "$WORK/expected.txt" > "$WORK/expected-rows.txt"
rows_of "$WORK/listed.txt" > "$WORK/listed-rows.txt"
[ -s "$WORK/listed-rows.txt" ] || fail "LabelPrint --list listed nothing"
cmp "$WORK/expected-rows.txt" "$WORK/listed-rows.txt" ||
  fail "the installed program lists other rows than the demo"
echo "installed LabelPrint --list: $(wc -l < "$WORK/listed-rows.txt") rows"

# An operator who is not root (nobody, in the group labelprint) starts the tool
# without a settings file: the first start saves one through the link.
rm "$SETTINGS_DIR/LabelPrint.INI"
mkdir -m 777 "$WORK/operator"
(cd "$WORK/operator" && QT_QPA_PLATFORM=offscreen setpriv --reuid=nobody --regid=nogroup \
  --groups=labelprint "$PROGRAM_DIR/LabelPrint" --list > /dev/null 2>&1) || true
[ -L "$PROGRAM_DIR/LabelPrint.INI" ] || fail "the first start replaced the link to the settings"
[ "$(owner '%U %G' "$SETTINGS_DIR/LabelPrint.INI")" = "nobody labelprint" ] ||
  fail "an operator's first start did not save LabelPrint.INI in $SETTINGS_DIR"

apt-get -o DPkg::Lock::Timeout=600 purge -y labelprint
for left in "$PROGRAM_DIR" "$SETTINGS_DIR" /usr/share/applications/labelprint.desktop \
  /usr/share/applications/labelprint-formateditor.desktop; do
  if [ -e "$left" ]; then fail "purging the package left $left behind"; fi
done
echo "package test passed: $(basename "$PACKAGE")"
