#!/usr/bin/env bash
# Installs what is missing, builds the game into build/ and starts it.
# Extra arguments go to the game (for example --fullscreen or --scene Gallery).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKITCHEN_TESTS=OFF -DKITCHEN_BENCH=OFF >/dev/null
cmake --build build --target cookie-kitchen
exec ./build/cookie-kitchen "$@"
