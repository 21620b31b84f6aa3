#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer into build/san and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
cmake -S . -B build/san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKITCHEN_SANITIZE=ON -DKITCHEN_WERROR=$werror >/dev/null
cmake --build build/san
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build/san
ctest --output-on-failure -j "$(nproc)" --timeout 300
# The browser test, when the web build is there (./web build).
cd ../..
if [ -f build-web/site/index.html ]; then
  ./web test
fi
