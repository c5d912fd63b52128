#!/usr/bin/env bash
# Builds Vantrel with its tests and benchmarks, then runs every test.
# Needs no display, sound card, speech engine, tray or printer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
