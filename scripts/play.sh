#!/usr/bin/env bash
# Builds what is missing, then plays: a window when there is a display, otherwise
# the headless autoplay writing its pictures into out/autoplay.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh release
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/orvanta --assets build/Resources "$@"
fi
mkdir -p out/autoplay
exec build/bin/orvanta --headless --assets build/Resources --autoplay \
  --screenshot-dir out/autoplay --data-dir out/autoplay/data --storage-dir out/autoplay/storage "$@"
