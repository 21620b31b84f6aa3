#!/usr/bin/env bash
# Frame cost against the number of objects with an update, running tweens,
# pending and due named calls, trigger shapes and objects torn down, 100 to
# 10,000 each: CPU per frame (median of the rounds) and, under callgrind,
# instructions per item and frame. Plots both to bench-results/growth.png.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
BIN="$BENCH_BUILD/kitchen-growth"
OUT="$BENCH_OUT/30-growth.json"
DATA="$BENCH_OUT/30-growth.data"
PNG="$(dirname "$BENCH_OUT")/growth.png"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
: >"$DATA"
KINDS=(objects tweens calls due shapes teardown)
COUNTS=(100 300 1000 3000 10000)

irs() {  # kind n frames -> instructions
  valgrind --tool=callgrind --callgrind-out-file="$TMP/cg" "$BIN" "$@" >/dev/null 2>&1 || return 1
  sed -n 's/^summary: //p' "$TMP/cg" | head -1
}

for kind in "${KINDS[@]}"; do
  for n in "${COUNTS[@]}"; do
    frames=$(( 3000000 / n )); [ $frames -gt 3000 ] && frames=3000; [ $frames -lt 30 ] && frames=30
    [ "$kind" = shapes ] && frames=$(( (frames + 9) / 10 ))
    [ "$kind" = teardown ] && frames=$(( (frames + 29) / 30 ))  # a frame here is a whole round
    [ -n "${BENCH_QUICK:-}" ] && frames=$(( (frames + 3) / 4 ))
    us=()
    for r in $(seq "$ROUNDS"); do us+=("$("$BIN" "$kind" "$n" "$frames")"); done
    ir=""
    if have valgrind && { [ "$n" = 1000 ] || [ "$n" = 10000 ] || [ -z "${BENCH_QUICK:-}" ]; }; then
      a=$(irs "$kind" "$n" 5) && b=$(irs "$kind" "$n" 25) && ir=$(python3 -c "print(round(($b - $a) / (20 * $n), 1))")
    fi
    echo "$kind $n ${ir:-nan} ${us[*]}" >>"$DATA"
    echo "  $kind n=$n: ${us[*]} us/frame, ${ir:-?} instructions per item-frame"
  done
done

python3 - "$DATA" "$OUT" <<'PY'
import json, math, statistics, sys
data = {}
for line in open(sys.argv[1]):
    kind, n, ir, *us = line.split()
    data.setdefault(kind, []).append((int(n), float(ir), statistics.median(float(u) for u in us)))
rows = []
for kind, pts in data.items():
    pts.sort()
    for n, ir, us in pts:
        rows.append({"name": f"growth_{kind}_{n}_us", "value": round(us, 3), "unit": "us/frame"})
    (n0, _, us0), (n1, _, us1) = pts[0], pts[-1]
    rows.append({"name": f"growth_{kind}_time_per_item_{n1}_over_{n0}",
                 "value": round((us1 / n1) / (us0 / n0), 3), "unit": "ratio"})
    irs = [(n, ir) for n, ir, _ in pts if not math.isnan(ir)]
    if len(irs) >= 2:
        rows.append({"name": f"growth_{kind}_instructions_per_item", "value": irs[-1][1], "unit": "instructions"})
        rows.append({"name": f"growth_{kind}_instructions_per_item_{irs[-1][0]}_over_{irs[0][0]}",
                     "value": round(irs[-1][1] / irs[0][1], 3), "unit": "ratio"})
json.dump(rows, open(sys.argv[2], "w"), indent=1)
PY

# The plot needs Debian's matplotlib (benchmarks/install-bench-deps.sh).
PLOT_PY=/usr/bin/python3
"$PLOT_PY" - "$DATA" "$PNG" <<'PY' || echo "  no plot: matplotlib missing (benchmarks/install-bench-deps.sh)"
import math, statistics, sys
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
data = {}
for line in open(sys.argv[1]):
    kind, n, ir, *us = line.split()
    data.setdefault(kind, []).append((int(n), float(ir), statistics.median(float(u) for u in us)))
fig, (a, b) = plt.subplots(1, 2, figsize=(12, 5))
for kind, pts in sorted(data.items()):
    pts.sort()
    ns = [p[0] for p in pts]
    line, = a.plot(ns, [p[2] for p in pts], "o-", label=kind)
    a.plot(ns, [pts[0][2] * n / ns[0] for n in ns], ":", color=line.get_color(), alpha=0.5)
    irs = [(p[0], p[1]) for p in pts if not math.isnan(p[1])]
    if irs:
        b.plot([p[0] for p in irs], [p[1] for p in irs], "o-", color=line.get_color(), label=kind)
a.set(xscale="log", yscale="log", xlabel="items", ylabel="CPU microseconds per frame",
      title="Frame cost (dotted: linear from the smallest)")
b.set(xscale="log", yscale="log", xlabel="items", ylabel="instructions per item per frame",
      title="Instructions per item (flat = linear)")
for ax in (a, b):
    ax.grid(True, which="both", alpha=0.3)
    ax.legend()
fig.tight_layout()
fig.savefig(sys.argv[2], dpi=100)
print("  plot:", sys.argv[2])
PY
