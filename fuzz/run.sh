#!/usr/bin/env bash
# Builds the fuzz targets with clang into build/fuzz and runs each one for
# SECONDS (default 10) on a copy of its seed corpus (what it learns stays in
# build/fuzz/corpus). Any crash, sanitizer report, leak or input running over
# 30 s (a first picture load under the sanitizers takes seconds) fails the
# run; the input is kept as build/fuzz/findings/TARGET-*.
#   fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-10}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene settings driver options picture sound)

cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKITCHEN_FUZZ=ON -DKITCHEN_TESTS=OFF -DKITCHEN_BENCH=OFF >/dev/null
# The generated pictures and sounds too: the real scenes name them. The tools
# that make them carry the fuzz build's sanitizers; their exit leaks are no finding.
ASAN_OPTIONS=detect_leaks=0 cmake --build build/fuzz --target assets "${targets[@]/#/fuzz-}" -- -j "${FUZZ_BUILD_JOBS:-6}"

mkdir -p build/fuzz/findings
failed=0
for t in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$t"
  log="build/fuzz/findings/$t.log"
  status=0
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build/fuzz/fuzz/fuzz-$t" -max_total_time="$secs" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build/fuzz/findings/$t-" "build/fuzz/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ "$status" -ne 0 ]; then
    failed=1
    echo "fuzz: $t FAILED after ${runs:-?} runs (status $status); its log: $log" >&2
    grep -E "ERROR|runtime error|SUMMARY|Test unit written" "$log" | head -n 10 >&2 || true
  else
    echo "fuzz: $t ${secs} s, ${runs:-?} runs, nothing found"
  fi
done
exit "$failed"
