#!/usr/bin/env bash
# The sprite workload: ours (engine scene), the floor (plain loop, plain
# SDL_RenderCopyEx) and the peer (Godot 3, a Tween node per sprite), logic only
# and drawn, at each size. Median CPU ms per frame over interleaved rounds.
# Ours and the floor time their frames themselves; the peer is timed from
# outside as the difference of a long and a short run, so its start-up cancels.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
BIN="$BENCH_BUILD/kitchen-bunnymark"
OUT="$BENCH_OUT/10-bunnymark.json"
ROWS="$BENCH_OUT/10-bunnymark.rows"
: >"$ROWS"

peer_logic=$(have godot3-server && echo godot3-server || true)
peer_draw=""
if have godot3 && start_display; then peer_draw=godot3; fi

peer_ms() {  # mode n frames
  local mode=$1 n=$2 frames=$3 short=10 lo hi
  if [ "$mode" = logic ]; then
    [ -n "$peer_logic" ] || return 1
    lo=$(BUNNY_N=$n BUNNY_FRAMES=$short cpu "$peer_logic" "${PEER_FLAGS[@]}") || return 1
    hi=$(BUNNY_N=$n BUNNY_FRAMES=$((short + frames)) cpu "$peer_logic" "${PEER_FLAGS[@]}") || return 1
  else
    [ -n "$peer_draw" ] || return 1
    lo=$(DISPLAY=$PEER_DISPLAY BUNNY_N=$n BUNNY_FRAMES=$short cpu "$peer_draw" "${PEER_FLAGS[@]}" --resolution 768x1024) || return 1
    hi=$(DISPLAY=$PEER_DISPLAY BUNNY_N=$n BUNNY_FRAMES=$((short + frames)) cpu "$peer_draw" "${PEER_FLAGS[@]}" --resolution 768x1024) || return 1
  fi
  python3 -c "print(max(0.0, ($hi - $lo) * 1000 / $frames))"
}

for mode in logic draw; do
  for n in "${SIZES[@]}"; do
    if [ "$mode" = logic ]; then
      frames=$(( 2000000 / n )); [ $frames -gt 3000 ] && frames=3000; [ $frames -lt 60 ] && frames=60
      pframes=$(( 200000 / n )); [ $pframes -gt 400 ] && pframes=400; [ $pframes -lt 20 ] && pframes=20
    else
      frames=$(( 200000 / n )); [ $frames -gt 300 ] && frames=300; [ $frames -lt 20 ] && frames=20
      pframes=$frames
    fi
    [ -n "${BENCH_QUICK:-}" ] && { frames=$(( (frames + 3) / 4 )); pframes=$(( (pframes + 1) / 2 )); }
    for r in $(seq "$ROUNDS"); do
      o=$(SDL_VIDEODRIVER=offscreen "$BIN" ours "$mode" "$n" "$frames" 2>/dev/null | tail -1)
      f=$(SDL_VIDEODRIVER=offscreen "$BIN" floor "$mode" "$n" "$frames" 2>/dev/null | tail -1)
      p=$(peer_ms "$mode" "$n" "$pframes" 2>/dev/null || echo "")
      echo "$mode $n ${o:-nan} ${f:-nan} ${p:-nan}" >>"$ROWS"
      echo "  $mode n=$n round $r: ours ${o:-?} floor ${f:-?} peer ${p:-?} ms/frame"
    done
  done
done

python3 - "$ROWS" "$OUT" <<'PY'
import json, math, statistics, sys
rows = {}
for line in open(sys.argv[1]):
    mode, n, *vals = line.split()
    rows.setdefault((mode, int(n)), []).append([float(v) for v in vals])
def med(xs):
    xs = [x for x in xs if not math.isnan(x)]
    return round(statistics.median(xs), 6) if xs else None
out = []
for (mode, n), rs in rows.items():
    ours, floor, peer = (med([r[i] for r in rs]) for i in range(3))
    ratio = lambda a, b: round(a / b, 3) if a is not None and b else None
    out.append({"name": "bunnymark_logic" if mode == "logic" else "bunnymark_drawn", "n": n,
                "ours_ms": ours, "floor_ms": floor, "peer_ms": peer,
                "ours_over_floor": ratio(ours, floor), "ours_over_peer": ratio(ours, peer)})
json.dump(out, open(sys.argv[2], "w"), indent=1)
PY
rm -f "$ROWS"
