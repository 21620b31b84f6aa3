# Shared by the parts: where things are, the sizes, the peer's command lines.
# Sourced, not run.
BENCH_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
: "${BENCH_BUILD:=$BENCH_ROOT/build/bench}"
: "${BENCH_OUT:=$BENCH_ROOT/bench-results/parts}"
mkdir -p "$BENCH_OUT"
export SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8
PEER_DIR="$BENCH_ROOT/benchmarks/peers/godot3"
PEER_FLAGS=(--path "$PEER_DIR" --audio-driver Dummy --frame-delay 0 --fixed-fps 60)
if [ -n "${BENCH_QUICK:-}" ]; then
  SIZES=(100 1000 5000 10000)
  ROUNDS=1
else
  SIZES=(100 1000 5000 10000)
  ROUNDS=3
fi
have() { command -v "$1" >/dev/null 2>&1; }
cpu() { "$BENCH_ROOT/benchmarks/tools/cpu.py" "$@"; }

# A display for the drawn peer runs: one Xvfb of our own for the part, ended
# by its PID on exit.
start_display() {
  [ -n "${XVFB_PID:-}" ] && return 0
  have Xvfb || return 1
  local d
  for d in $(seq 90 130); do
    [ -e "/tmp/.X$d-lock" ] && continue
    Xvfb ":$d" -screen 0 768x1024x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    sleep 1
    if kill -0 "$XVFB_PID" 2>/dev/null; then
      export PEER_DISPLAY=":$d"
      trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
      return 0
    fi
    XVFB_PID=
  done
  return 1
}
