#!/usr/bin/env bash
# Instructions per sprite per frame of the logic-only workload under
# callgrind (stable on a busy machine), for ours, the floor and the peer: a
# long run minus a short one, over sprites x the frames between them.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
BIN="$BENCH_BUILD/kitchen-bunnymark"
OUT="$BENCH_OUT/20-instructions.json"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
N=1000

have valgrind || { echo "valgrind missing (benchmarks/install-bench-deps.sh)"; echo "[]" >"$OUT"; exit 1; }

irs() {  # label cmd... -> total instructions
  local f="$TMP/$1.cg"; shift
  valgrind --tool=callgrind --callgrind-out-file="$f" "$@" >/dev/null 2>&1 || return 1
  sed -n 's/^summary: //p' "$f" | head -1
}

per_sprite() {  # short-run long-run frames-between
  python3 -c "print(round(($2 - $1) / ($N * $3), 1))"
}

o1=$(SDL_VIDEODRIVER=offscreen irs ours20 "$BIN" ours logic $N 20)
o2=$(SDL_VIDEODRIVER=offscreen irs ours120 "$BIN" ours logic $N 120)
f1=$(irs floor20 "$BIN" floor logic $N 20)
f2=$(irs floor120 "$BIN" floor logic $N 120)
ours=$(per_sprite "$o1" "$o2" 100)
floor=$(per_sprite "$f1" "$f2" 100)
peer=""
# The peer takes minutes under callgrind (its start-up alone): left out of quick runs.
if have godot3-server && [ -z "${BENCH_QUICK:-}" ]; then
  pf=30
  p1=$(BUNNY_N=$N BUNNY_FRAMES=10 irs peer10 godot3-server "${PEER_FLAGS[@]}" || true)
  p2=$(BUNNY_N=$N BUNNY_FRAMES=$((10 + pf)) irs peerlong godot3-server "${PEER_FLAGS[@]}" || true)
  [ -n "$p1" ] && [ -n "$p2" ] && peer=$(per_sprite "$p1" "$p2" "$pf")
fi
echo "  instructions per sprite-frame: ours $ours, floor $floor, peer ${peer:-?}"
python3 - "$OUT" "$ours" "$floor" "${peer:-}" <<'PY'
import json, sys
out, ours, floor, peer = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
rows = [
    {"name": "logic_instructions_per_sprite", "value": ours, "unit": "instructions"},
    {"name": "logic_instructions_per_sprite_floor", "value": floor, "unit": "instructions"},
    {"name": "logic_instructions_ours_over_floor", "value": round(ours / floor, 3), "unit": "ratio"},
]
if peer:
    peer = float(peer)
    rows.append({"name": "logic_instructions_per_sprite_peer", "value": peer, "unit": "instructions"})
    rows.append({"name": "logic_instructions_ours_over_peer", "value": round(ours / peer, 4), "unit": "ratio"})
json.dump(rows, open(out, "w"), indent=1)
PY
