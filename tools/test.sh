#!/usr/bin/env bash
# Checks that src/ and tests/ match .clang-format, then builds and tests twice: a Release
# build, and a Debug build with index checks, AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
echo "=== format"
find src tests \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run -Werror
jobs=$(nproc)
for preset in release debug; do
  echo "=== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
echo "=== fuzz (short run of every target)"
bash tools/fuzz.sh 8
