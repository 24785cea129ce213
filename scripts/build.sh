#!/usr/bin/env bash
# Installs what is missing, configures and builds. usage: scripts/build.sh [release|asan|tsan|fuzz]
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
  fuzz)
    # clang's libFuzzer: the engine, the runner and the fuzz targets only.
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DORVANTA_FUZZ=ON -DORVANTA_BUILD_BENCH=OFF
    cmake --build build-fuzz -j "$jobs" --target fuzzers
    ;;
  *) echo "usage: scripts/build.sh [release|asan|tsan|fuzz]" >&2; exit 2 ;;
esac
