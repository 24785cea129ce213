#!/usr/bin/env bash
# Installs what is missing, configures and builds. usage: scripts/build.sh [release|asan]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc)
case "${1:-release}" in
  release)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANTA_PLAY_ONLY=OFF
    cmake --build build -j "$jobs"
    ;;
  asan)
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DORVANTA_SANITIZE=ON -DORVANTA_BUILD_BENCH=OFF -DORVANTA_PLAY_ONLY=OFF
    cmake --build build-asan -j "$jobs"
    ;;
  *) echo "usage: scripts/build.sh [release|asan]" >&2; exit 2 ;;
esac
