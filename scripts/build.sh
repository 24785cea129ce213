#!/usr/bin/env bash
# Installs what is missing, configures and builds. usage: scripts/build.sh [release|asan|fuzz]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc)
case "${1:-release}" in
  release)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build build -j "$jobs"
    ;;
  asan)
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DORVANTA_SANITIZE=ON -DORVANTA_BUILD_BENCH=OFF
    cmake --build build-asan -j "$jobs"
    ;;
  fuzz)
    # clang's libFuzzer: the engine, the runner and the fuzz targets only.
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DORVANTA_FUZZ=ON -DORVANTA_BUILD_BENCH=OFF
    cmake --build build-fuzz -j "$jobs" --target fuzzers
    ;;
  *) echo "usage: scripts/build.sh [release|asan|fuzz]" >&2; exit 2 ;;
esac
