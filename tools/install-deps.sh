#!/usr/bin/env bash
# Installs every Debian package Vantrel needs to build, run and test.
# Packages already present are skipped, so a second run costs nothing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev qt6-multimedia-dev
  qt6-speech-dev qt6-declarative-dev libxkbcommon-dev qt6-speech-flite-plugin
  qt6-image-formats-plugins
  libsqlitecpp-dev libsqlite3-dev sqlite3
  libzip-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation2 tzdata
  xvfb xauth
  # The session tests play the desktop's session manager.
  libsm-dev
  # The display tests listen for the bell as a second client of the X server.
  libx11-dev
  desktop-file-utils poppler-utils
  # xdg-open: opens the help pages, the links of tasks and the web site.
  xdg-utils
  # bindfs: the tests' disk that refuses permission changes, and a second view of a folder.
  bindfs
  # The sanitized test build and the fuzz targets: Clang, its sanitizer and libFuzzer
  # runtimes, and llvm-symbolizer for readable reports.
  clang libclang-rt-14-dev llvm
)

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
