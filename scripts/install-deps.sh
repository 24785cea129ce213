#!/usr/bin/env bash
# Installs the Debian packages Orvanta needs. usage: scripts/install-deps.sh [play|all] [--dry-run]
#   play       what playing needs: the compiler, CMake, the libraries, the asset build, the font
#   all        (default) play, and what the tests, benchmarks, the Java bridge and the
#              desktop booth's webcam (GStreamer, optional for playing) need
#   --dry-run  install nothing: name the packages the mode needs, and which are missing
# Does nothing (and needs no network) when they are all present; a later run with the same
# list and no package change since skips even the check.
set -euo pipefail
cd "$(dirname "$0")/.."

PLAY_PACKAGES=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libsdl2-mixer-dev
  libpng-dev libjpeg62-turbo-dev libwebp-dev libfreetype-dev libpugixml-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libcairo2-dev libmp3lame-dev lame fonts-comic-neue fonts-sil-andika gettext
  python3-fonttools
)
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils jwm
  desktop-file-utils appstream man-db python3
  debhelper lintian
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  openjdk-17-jdk-headless
  clang-format
  clang libclang-rt-dev
)

mode=all
dry_run=0
for arg in "$@"; do
  case "$arg" in
    play|all) mode=$arg ;;
    --dry-run) dry_run=1 ;;
    *) echo "usage: scripts/install-deps.sh [play|all] [--dry-run]" >&2; exit 2 ;;
  esac
done
packages=("${PLAY_PACKAGES[@]}")
if [ "$mode" = all ]; then packages+=("${TEST_PACKAGES[@]}"); fi

# The same list checked after the last package change: nothing can be missing.
stamp="${ORVANTA_DEPS_STAMP_DIR:-build}/install-deps-$mode.stamp"
status=${ORVANTA_DPKG_STATUS:-/var/lib/dpkg/status}
if ((!dry_run)) && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "${packages[*]}" ] &&
   [ "$stamp" -nt "$status" ]; then
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)" != "install ok installed" ]; then
    missing+=("$p")
  fi
done

if ((dry_run)); then
  echo "install-deps: $mode needs ${packages[*]}"
  if ((${#missing[@]})); then
    echo "install-deps: $mode would install ${missing[*]} (missing)"
  else
    echo "install-deps: $mode would install nothing: every one is present"
  fi
  exit 0
fi

if ((${#missing[@]})); then
  echo "install-deps: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The music and every effect are MP3: say so loudly if this SDL_mixer cannot decode them.
mixer=$(ls /usr/lib/*/libSDL2_mixer-2.0.so.0 2>/dev/null | head -n1 || true)
if [ -z "$mixer" ]; then
  echo "install-deps: warning: SDL2_mixer runtime not found; music and effects will be silent" >&2
elif [[ "$(ldd "$mixer" 2>/dev/null || true)" != *mpg123* ]]; then
  echo "install-deps: warning: SDL2_mixer was built without MP3 decoding (no libmpg123); music and effects will be silent" >&2
else
  echo "install-deps: every package for $([ "$mode" = play ] && echo playing || echo playing and testing) is present; SDL2_mixer decodes MP3"
fi
mkdir -p "$(dirname "$stamp")"
echo "${packages[*]}" > "$stamp"
