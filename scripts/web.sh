#!/usr/bin/env bash
# The web build: Orvanta in the browser, built into build-web/.
#   scripts/web.sh               build (the first run also builds the wasm libraries from
#                                Debian's sources into .cache/web/, kept for later runs)
#   scripts/web.sh --serve [PORT] build, then serve build-web/ on 127.0.0.1 (port 8080)
#   scripts/web.sh --test        build, then the browser tests in headless Chromium
# Installs the missing Debian packages first (root or sudo). Nothing else is downloaded.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-build}
case "$mode" in
  build | --serve | --test) ;;
  *)
    echo "usage: scripts/web.sh [--serve [PORT] | --test]" >&2
    exit 2
    ;;
esac

packages=(emscripten dpkg-dev python3)
if [ "$mode" = --test ]; then packages+=(chromium python3-websocket); fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "web: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's emscripten finds its acorn only through NODE_PATH; and under this Node its
# emulator option for CMake's checks makes node exit at once, which reads as sizeof = 9.
export NODE_PATH=/usr/share/nodejs
export EMU="/usr/bin/node;--no-experimental-fetch"
export ORVANTA_JOBS=${ORVANTA_JOBS:-$(nproc)}
cache=${ORVANTA_WEB_CACHE:-$PWD/.cache/web}

# The asset pack (and, for the tests, the native program the browser's frames are held
# against) come from the native build, with whatever generator build/ was configured.
native_targets=(assets catalogues orvanta-webp-pack)
if [ "$mode" = --test ]; then native_targets+=(orvanta); fi
if [ ! -f build/CMakeCache.txt ]; then
  ./scripts/install-deps.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build -j "$ORVANTA_JOBS" --target "${native_targets[@]}"

hosts/web/build-libs.sh "$cache"

mkdir -p build-web
if ! emcmake cmake -S hosts/web -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$EMU" -DORVANTA_WEB_LIBS="$cache/prefix" \
    -DORVANTA_WEB_RESOURCES="$PWD/build/Resources" \
    -DORVANTA_WEB_WEBP_TOOL="$PWD/build/bin/orvanta-webp-pack" >build-web/configure.log 2>&1; then
  cat build-web/configure.log >&2
  exit 1
fi
cmake --build build-web -j "$ORVANTA_JOBS"

/usr/bin/python3 - build-web <<'EOF'
import gzip, os, sys
total = [0, 0]
for name in ("index.wasm", "index.data", "index.js", "index.html"):
    data = open(os.path.join(sys.argv[1], name), "rb").read()
    packed = len(gzip.compress(data, 9))
    total[0] += len(data)
    total[1] += packed
    print("web: %-10s %8.2f MB  (%.2f MB gzipped)" % (name, len(data) / 1e6, packed / 1e6))
print("web: the download %.2f MB (%.2f MB gzipped)" % (total[0] / 1e6, total[1] / 1e6))
EOF

case "$mode" in
  --serve) exec /usr/bin/python3 hosts/web/serve.py build-web "${2:-8080}" ;;
  --test) exec /usr/bin/python3 tests/web/browser_test.py --web build-web --native build/bin/orvanta ;;
esac
