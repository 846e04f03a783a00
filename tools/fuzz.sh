#!/usr/bin/env bash
# Builds the fuzz targets with clang/libFuzzer (build/fuzz) and runs each for SECONDS
# (default 8; CI uses the default). Seeds: the target's deck from its case folder, kept in
# build/fuzz/corpus/<target>. Findings (crash-*, timeout-*) are left in build/fuzz/.
#   bash tools/fuzz.sh            # short run of every target
#   bash tools/fuzz.sh 600 main   # ten minutes on the main deck reader
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-8}
shift || true
all=(record main network sediment xsec rock bridge piers suspended lateral example example_sed)
[ $# -gt 0 ] && targets=("$@") || targets=("${all[@]}")
CXX=clang++ cmake -S fuzz -B build/fuzz -DCMAKE_BUILD_TYPE=None >/dev/null
cmake --build build/fuzz -j "${FUZZ_JOBS:-$(nproc)}" >/dev/null
seed() {  # target -> seed file (the deck the target replaces, from its case folder)
  case $1 in
    record) echo tests/cases/main_head/main.dat ;;
    main) echo tests/cases/network38/main.dat ;;
    network) echo tests/cases/loop_y/main.dat ;;
    sediment) echo tests/cases/sed_y/sed.dat ;;
    xsec) echo fuzz/cases/division_y/card.dat ;;
    rock) echo tests/cases/rock_floor/rockscour.dat ;;
    bridge) echo tests/cases/pier_sand/bridge.dat ;;
    piers) echo tests/cases/bridge_rock36/scour.bri ;;
    suspended) echo tests/cases/suspended_uniform/sus.dat ;;
    lateral) echo tests/cases/steady_lateral/lat.dat ;;
    example) echo examples/river/river.hyd ;;
    example_sed) echo examples/river_steady/river.sed ;;
  esac
}
for t in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$t
  mkdir -p "$corpus"
  cp "$(seed "$t")" "$corpus/seed"
  echo "=== fuzz $t (${secs}s)"
  (cd build/fuzz && ./fuzz_"$t" -max_total_time="$secs" -timeout=20 -rss_limit_mb=6000 \
    -malloc_limit_mb=4000 -max_len=16384 -print_final_stats=0 "corpus/$t" 2>"fuzz_$t.log") || {
    tail -40 "build/fuzz/fuzz_$t.log"
    echo "fuzz target $t found a fault (input saved in build/fuzz/)"
    exit 1
  }
  grep -E "^Done|#[0-9]+ +DONE" "build/fuzz/fuzz_$t.log" | tail -1 || true
done
echo "fuzz: ${#targets[@]} targets, nothing found"
