#!/bin/sh
# Installs the Debian 12 packages needed to build, run and test the project.
set -eu
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
  build-essential cmake ninja-build pkg-config git \
  libgtest-dev googletest \
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc \
  libgl-dev \
  unixodbc unixodbc-dev odbcinst \
  libzint-dev \
  fonts-noto-cjk fontconfig \
  sqlite3 python3 \
  cups cups-client cups-filters cups-daemon \
  poppler-utils zbar-tools \
  xauth xvfb x11-utils \
  hyperfine glabels glabels-data time
