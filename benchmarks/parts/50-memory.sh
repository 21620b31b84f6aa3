#!/bin/sh
# Rows of the benchmark summary: start to first frame, peak memory of a whole session and its growth over ten minutes, beside the raw SDL2 floor.
# Alone: BENCH_BUILD=build/rel BENCH_OUT=bench-results benchmarks/parts/50-memory.sh
set -e
here=$(dirname "$0")
: "${BENCH_BUILD:=build/rel}"
: "${BENCH_OUT:=bench-results}"
export BENCH_BUILD
mkdir -p "$BENCH_OUT"
exec python3 "$here/perfmem.py" memory "$BENCH_OUT/50-memory.json"
