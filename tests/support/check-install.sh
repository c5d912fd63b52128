#!/usr/bin/env bash
# Installs the built program into a scratch prefix and checks that it lands
# as a desktop program: help pages in the data folder (not beside the
# program), a valid launcher for the menus and the icon it names.
set -euo pipefail

build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

failed=0
expect_file() {
  if [ ! -f "$prefix/$1" ]; then
    echo "missing: $1" >&2
    failed=1
  fi
}
expect_file bin/vantrel
expect_file share/vantrel/help/1.html
expect_file share/applications/vantrel.desktop
expect_file share/icons/hicolor/scalable/apps/vantrel.svg
if [ -e "$prefix/bin/help" ]; then
  echo "help pages installed beside the program: bin/help" >&2
  failed=1
fi

launcher=$prefix/share/applications/vantrel.desktop
if [ -f "$launcher" ]; then
  desktop-file-validate "$launcher" || failed=1
  # The launcher starts the installed program and shows the installed icon.
  grep -qx 'Exec=vantrel' "$launcher" || { echo "launcher does not start vantrel" >&2; failed=1; }
  grep -qx 'Icon=vantrel' "$launcher" || { echo "launcher names no icon vantrel" >&2; failed=1; }
fi
exit $failed
