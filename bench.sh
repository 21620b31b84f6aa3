#!/usr/bin/env bash
# Builds the benchmarks (Release, build/bench) and runs every executable part
# in bench/parts in name order; each writes bench-results/parts/<part>.json.
# The rows are merged into bench-results/summary.json and shown as one table.
#   ./bench.sh              full run
#   BENCH_QUICK=1 ./bench.sh  shorter runs, one round
set -uo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
bench/install-bench-deps.sh || echo "bench: some bench packages are missing; their rows are left out"
export BENCH_BUILD="$ROOT/build/bench"
export BENCH_OUT="$ROOT/bench-results/parts"
cmake -S . -B "$BENCH_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKITCHEN_BENCH=ON -DKITCHEN_TESTS=OFF >/dev/null || exit 1
ninja -C "$BENCH_BUILD" -j"${BENCH_JOBS:-5}" >/dev/null || { echo "bench: build failed"; exit 1; }
rm -rf "$BENCH_OUT"
mkdir -p "$BENCH_OUT"
status=0
for part in bench/parts/*.sh; do
  [ -x "$part" ] || continue
  name=$(basename "$part" .sh)
  echo "== $name"
  if ! "$part"; then
    echo "bench: part $name failed"
    status=1
  fi
done
echo
python3 bench/tools/summary.py "$BENCH_OUT" "$ROOT/bench-results/summary.json"
exit $status
