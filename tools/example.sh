#!/usr/bin/env bash
# Builds the programs and runs the bundled example in a scratch copy of its folder (run/).
set -uo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake --preset release >/dev/null && cmake --build --preset release -j "$(nproc)" || exit 1
program=${1:-Corvalav38}
rm -rf run && cp -r examples/river run
cd run
"../build/release/$program"
status=$?
echo "exit status $status; listings in run/"
exit $status
