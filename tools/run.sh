#!/usr/bin/env bash
# Builds Vantrel (the program and its help pages, which it copies beside
# itself; the tests and benchmarks are left to tools/test.sh) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh vantrel
exec ./build/vantrel "$@"
