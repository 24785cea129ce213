#!/usr/bin/env bash
# Installs what is missing, configures and builds. usage: scripts/build.sh [release|asan|tsan]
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
  tsan)
    # Only the tests where threads meet (and what they link).
    cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DORVANTA_SANITIZE_THREAD=ON -DORVANTA_BUILD_BENCH=OFF -DORVANTA_PLAY_ONLY=OFF
    cmake --build build-tsan -j "$jobs" --target thread_tests
    ;;
  *) echo "usage: scripts/build.sh [release|asan|tsan]" >&2; exit 2 ;;
esac
