#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Does nothing (and needs no network) when they are all present.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libsdl2-mixer-dev
  libpng-dev libjpeg62-turbo-dev libfreetype-dev libpugixml-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libmp3lame-dev lame fonts-comic-neue
  xvfb xauth x11-utils jwm
  openjdk-17-jdk-headless
  clang-format
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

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
elif ! ldd "$mixer" | grep -q mpg123; then
  echo "install-deps: warning: SDL2_mixer was built without MP3 decoding (no libmpg123); music and effects will be silent" >&2
else
  echo "install-deps: all packages present; SDL2_mixer decodes MP3"
fi
