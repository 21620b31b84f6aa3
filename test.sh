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
(cd build/san && ctest --output-on-failure -j "$(nproc)" --timeout 300)

if [ "${CI:-}" = "true" ]; then
  # The tests whose code runs on more than one thread, under ThreadSanitizer.
  cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKITCHEN_TSAN=ON -DKITCHEN_BENCH=OFF \
    -DKITCHEN_WERROR=ON >/dev/null
  cmake --build build/tsan --target kitchen-tests
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1 TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    build/tsan/kitchen-tests --gtest_brief=1 \
    --gtest_filter='BridgeUiThread.*:WebTest.*:SettingsTest.*:DeploymentSettingsTest.*:SettingsFaultsKill.*'
  # Every fuzz target for a bounded time; a crash fails the run.
  bash fuzz/run.sh 10
fi

# The browser test, when the web build is there (./web build).
if [ -f build-web/site/index.html ]; then
  ./web test
fi
