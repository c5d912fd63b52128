#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/fuzz_*.cpp) with Clang, libFuzzer and the
# sanitizers, then runs each for a bounded time, starting from its seed corpus
# in fuzz/corpus/<target>. A crash, sanitizer report, leak or broken check fails
# the run and leaves the input that caused it in build-fuzz/findings/.
#
#   tools/fuzz.sh [seconds per target] [target...]     (default: 60 s, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true

bash tools/install-deps.sh
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DVANTREL_BUILD_FUZZERS=ON -DVANTREL_BUILD_TESTS=OFF -DVANTREL_BUILD_BENCH=OFF >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi
cmake --build build-fuzz --parallel "$(nproc)" --target "${targets[@]}"

source tools/sanitizer-options.sh
mkdir -p build-fuzz/findings
for target in "${targets[@]}"; do
  # New inputs go to the build folder; the seeds in the repository stay as they are.
  mkdir -p "build-fuzz/corpus/$target"
  echo "Fuzzing $target for $seconds s"
  "build-fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/findings/$target-" "build-fuzz/corpus/$target" "fuzz/corpus/$target"
done
