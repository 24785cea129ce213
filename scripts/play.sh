#!/usr/bin/env bash
# Plays: installs and builds only what playing needs (no tests, benchmarks or Java bridge),
# then opens the window when there is a display, otherwise plays the headless autoplay,
# writing its pictures into out/autoplay. Options are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh play
# A build folder configured before (by scripts/build.sh, with the tests) is kept as it is.
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANTA_PLAY_ONLY=ON >/dev/null
fi
cmake --build build -j "$(nproc)" --target orvanta assets catalogues
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/orvanta "$@"
fi
exec build/bin/orvanta --headless --autoplay --screenshot-dir out/autoplay \
  --data-dir out/autoplay/data --storage-dir out/autoplay/storage "$@"
