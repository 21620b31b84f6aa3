#!/bin/sh
# Rows of the benchmark summary: each scene's first-visit load time (file to first frame) and its busiest frame.
# Alone: BENCH_BUILD=build/rel BENCH_OUT=bench-results benchmarks/parts/60-scenes.sh
set -e
here=$(dirname "$0")
: "${BENCH_BUILD:=build/rel}"
: "${BENCH_OUT:=bench-results}"
export BENCH_BUILD
mkdir -p "$BENCH_OUT"
exec python3 "$here/perfmem.py" scenes "$BENCH_OUT/60-scenes.json"
