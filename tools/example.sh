#!/usr/bin/env bash
# Builds the two programs (not the tests) and runs a bundled example in a scratch copy (run/).
# Usage: bash tools/example.sh [Corvalav38|Corvalav36] [reservoir|river|river_steady|bridge_rock|first_case]
set -uo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake --preset release >/dev/null && cmake --build --preset release --target Corvalav38 Corvalav36 -j "$(nproc)" || exit 1
program=${1:-Corvalav38}
example=${2:-reservoir}
[ -d "examples/$example" ] || { echo "no example folder examples/$example"; exit 2; }
if [ "$program" = Corvalav36 ] && [ "$example" = bridge_rock ]; then
  echo "examples/bridge_rock is a release 3.8 run: release 3.6 takes its piers from scour.bri and"
  echo "from pier-face cards inside the main deck (docs/decks.md); run it with Corvalav38"
  exit 2
fi
rm -rf run && cp -r "examples/$example" run
cd run
"../build/release/$program"
status=$?
echo "exit status $status; listings in run/"
exit $status
