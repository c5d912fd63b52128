#!/usr/bin/env bash
# Builds Vantrel and its tests with Clang in Debug under AddressSanitizer and
# UndefinedBehaviorSanitizer, every warning an error, and runs every test.
# Any sanitizer report (memory error, undefined behaviour, leak) fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
      -DVANTREL_SANITIZE=ON -DVANTREL_WERROR=ON >/dev/null
cmake --build build-sanitize --parallel "$(nproc)"
source tools/sanitizer-options.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)"
