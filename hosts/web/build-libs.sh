#!/usr/bin/env bash
# Builds the libraries the web build links, for wasm, from Debian's own source packages:
# zlib, libpng, libjpeg-turbo, libwebp's decoder, FreeType, pugixml, SDL2 and SDL2_mixer, as
# static libraries
# into CACHE/prefix. Nothing else is downloaded: the sources come through apt, from a
# private source list made now from the machine's own package sources (the system's
# package configuration is not touched), and Debian's patches are applied by dpkg-source.
# A finished prefix is kept: the next run only checks its stamp.
#
# usage: build-libs.sh CACHE   (needs emcc on PATH, NODE_PATH and EMU set by scripts/web.sh)
set -euo pipefail
cache=$(realpath -m "$1")
here=$(cd "$(dirname "$0")" && pwd)
prefix=$cache/prefix
jobs=${ORVANTA_JOBS:-$(nproc)}
packages=(zlib libpng1.6 libjpeg-turbo libwebp freetype pugixml libsdl2 libsdl2-mixer)

# The stamp names what the prefix was built from: this script, the compiler, the sources.
stamp_key() {
  {
    sha256sum "$here/build-libs.sh" | cut -d' ' -f1
    # sed reads to the end: head would close the pipe early, and emcc dies of the broken pipe
    emcc --version | sed -n 1p
    ls "$cache/src"/*.dsc 2>/dev/null | xargs -r -n1 basename
  } | sha256sum | cut -d' ' -f1
}

apt_private=(
  -o "Dir::Etc::SourceList=$cache/apt/sources.list"
  -o "Dir::Etc::SourceParts=$cache/apt/parts"
  -o "Dir::State::Lists=$cache/apt/lists"
  -o "Dir::Cache=$cache/apt/cache"
  -o "APT::Sandbox::User=root"
)

# deb-src entries for every deb entry of the machine's own sources, in both formats.
private_source_list() {
  mkdir -p "$cache/apt/parts" "$cache/apt/lists/partial" "$cache/apt/cache/archives/partial"
  /usr/bin/python3 - "$cache/apt" <<'EOF'
import glob, re, sys
out = sys.argv[1]
lines = []
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        text = open(path).read()
    except OSError:
        continue
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        if line.startswith("deb ") and "cdrom:" not in line:
            lines.append("deb-src " + line[4:])
stanzas = []
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for stanza in re.split(r"\n\s*\n", open(path).read()):
        fields = {}
        for line in stanza.splitlines():
            if line.startswith("#") or ":" not in line or line[:1].isspace():
                continue
            key, value = line.split(":", 1)
            fields[key.strip()] = value.strip()
        if "deb" in fields.get("Types", "").split() and fields.get("Enabled", "yes") != "no":
            fields["Types"] = "deb-src"
            stanzas.append("\n".join("%s: %s" % kv for kv in fields.items()))
open(out + "/sources.list", "w").write("\n".join(lines) + "\n")
open(out + "/parts/orvanta-web.sources", "w").write("\n\n".join(stanzas) + "\n")
if not lines and not stanzas:
    sys.exit("build-libs: the machine lists no Debian package sources")
EOF
}

# The newest version of each source package that the mirror really serves: a suite may
# list a version whose files are gone (then the next one, e.g. the release's, is taken).
fetch_sources() {
  private_source_list
  echo "web libs: reading the package sources"
  apt-get -qq "${apt_private[@]}" update
  mkdir -p "$cache/src"
  for p in "${packages[@]}"; do
    local got=""
    for v in $(apt-cache "${apt_private[@]}" showsrc "$p" | awk '/^Version:/ {print $2}' |
               sort -u -r -V); do
      if (cd "$cache/src" && apt-get -qq "${apt_private[@]}" source --download-only "$p=$v" \
            >/dev/null 2>"$cache/logs/fetch-$p.log"); then
        got=$v
        break
      fi
    done
    if [ -z "$got" ]; then
      echo "web libs: no source of $p could be downloaded:" >&2
      cat "$cache/logs/fetch-$p.log" >&2
      exit 1
    fi
    echo "web libs: $p $got"
  done
}

unpack() {  # unpack PACKAGE: the patched tree's path
  local dsc
  dsc=$(ls "$cache/src/$1"_*.dsc | sort -V | tail -n1)
  local dir
  dir=$cache/x/$(basename "$dsc" .dsc)
  rm -rf "$dir"
  dpkg-source --no-copy -x "$dsc" "$dir" >"$cache/logs/unpack-$1.log" 2>&1
  echo "$dir"
}

cmake_lib() {  # cmake_lib NAME SOURCE_DIR [options...]
  local name=$1 src=$2
  shift 2
  emcmake cmake -S "$src" -B "$cache/b/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" "-DCMAKE_CROSSCOMPILING_EMULATOR=$EMU" "$@" \
    >"$cache/logs/$name.log" 2>&1
  cmake --build "$cache/b/$name" -j "$jobs" --target install >>"$cache/logs/$name.log" 2>&1
}

build_one() {  # in the background: its own log, a marker when done
  local name=$1
  shift
  if "$@"; then
    touch "$cache/logs/$name.ok"
  else
    for log in "$cache/logs/$name"*.log; do
      echo "web libs: $name failed; the end of $log:" >&2
      tail -n 30 "$log" >&2 || true
    done
  fi
}

zlib() {
  local src
  src=$(unpack zlib)
  # Its CMake file wants a Windows resource that the Debian source leaves out.
  (cd "$src" && emconfigure ./configure --static --prefix="$prefix" &&
     emmake make -j "$jobs" libz.a && emmake make install) >"$cache/logs/zlib.log" 2>&1
}
png() {
  cmake_lib png "$(unpack libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$prefix"
}
jpeg() {
  cmake_lib jpeg "$(unpack libjpeg-turbo)" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF \
    -DWITH_TURBOJPEG=OFF
}
webp() {
  # The pack's pictures are only read: the decoder library and its two headers alone (its
  # install would build the encoder and the container library too).
  local src
  src=$(unpack libwebp)
  emcmake cmake -S "$src" -B "$cache/b/webp" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF \
    -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF \
    -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF \
    -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_WEBP_JS=OFF \
    -DWEBP_USE_THREAD=OFF -DWEBP_ENABLE_SIMD=OFF >"$cache/logs/webp.log" 2>&1 &&
  cmake --build "$cache/b/webp" -j "$jobs" --target webpdecoder >>"$cache/logs/webp.log" 2>&1 &&
  mkdir -p "$prefix/lib" "$prefix/include/webp" &&
  cp "$cache/b/webp/libwebpdecoder.a" "$prefix/lib/" &&
  cp "$src/src/webp/decode.h" "$src/src/webp/types.h" "$prefix/include/webp/"
}
freetype() {
  cmake_lib freetype "$(unpack freetype)" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_ROOT="$prefix"
}
pugixml() {
  cmake_lib pugixml "$(unpack pugixml)" -DBUILD_SHARED_LIBS=OFF
}
sdl() {
  # Only what the game uses: video and events for the view, audio, timers.
  cmake_lib sdl2 "$(unpack libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF \
    -DSDL_POWER=OFF &&
  # MP3 through the decoder bundled with it (dr_mp3); nothing else.
  cmake_lib sdl2_mixer "$(unpack libsdl2-mixer)" -DBUILD_SHARED_LIBS=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}

mkdir -p "$cache/logs"
if [ -f "$prefix/.stamp" ] && [ "$(cat "$prefix/.stamp")" = "$(stamp_key)" ]; then
  echo "web libs: up to date in $prefix"
  exit 0
fi
start=$(date +%s)
rm -rf "$prefix" "$cache/x" "$cache/b" "$cache/src"
rm -f "$cache"/logs/*
fetch_sources
mkdir -p "$cache/x" "$cache/b"
echo "web libs: building zlib"
build_one zlib zlib
[ -f "$cache/logs/zlib.ok" ] || exit 1
# SDL's configure is long and runs its checks one after another: the rest go beside it.
echo "web libs: building libpng, libjpeg-turbo, libwebp, FreeType, pugixml, SDL2 and SDL2_mixer"
for lib in sdl png jpeg webp freetype pugixml; do
  build_one "$lib" "$lib" &
done
wait
for lib in sdl png jpeg webp freetype pugixml; do
  [ -f "$cache/logs/$lib.ok" ] || { echo "web libs: failed" >&2; exit 1; }
done
rm -rf "$cache/x" "$cache/b"
stamp_key >"$prefix/.stamp"
echo "web libs: built in $(( $(date +%s) - start )) s into $prefix"
