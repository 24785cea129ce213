#!/usr/bin/env bash
# scripts/web.sh builds the asset pack in build/ with the generator build/ was configured
# with (the README's packager line, or a plain cmake -S . -B build, give CMake's default),
# and configures build/ itself only when nothing has. cmake, emcmake, dpkg-query and the
# library build are stand-ins that record their calls.
set -euo pipefail
script=$1
work=$2
rm -rf "$work" && mkdir -p "$work/tree/scripts" "$work/tree/hosts/web" "$work/bin"
cp "$script" "$work/tree/scripts/web.sh"
printf '#!/bin/sh\nexit 0\n' > "$work/tree/scripts/install-deps.sh"
printf '#!/bin/sh\nexit 0\n' > "$work/tree/hosts/web/build-libs.sh"
cat > "$work/bin/cmake" <<SHIM
#!/bin/sh
echo "cmake \$*" >> "$work/calls"
if [ "\$1" = --build ] && [ "\$2" = build-web ]; then
  for f in index.wasm index.data index.js index.html; do echo x > build-web/\$f; done
fi
if [ "\$1" = -S ]; then mkdir -p build && echo "CMAKE_GENERATOR:INTERNAL=Ninja" > build/CMakeCache.txt; fi
exit 0
SHIM
printf '#!/bin/sh\necho "emcmake $*" >> "%s/calls"\nexit 0\n' "$work" > "$work/bin/emcmake"
printf "#!/bin/sh\nprintf 'install ok installed'\n" > "$work/bin/dpkg-query"
chmod +x "$work/tree/scripts/"*.sh "$work/tree/hosts/web/build-libs.sh" "$work/bin/"*
export PATH="$work/bin:$PATH"
fail() { echo "web_native_build_test: $*" >&2; exit 1; }

# build/ made by a plain configure: Unix Makefiles, no build.ninja.
mkdir -p "$work/tree/build"
echo "CMAKE_GENERATOR:INTERNAL=Unix Makefiles" > "$work/tree/build/CMakeCache.txt"
(cd "$work/tree" && ./scripts/web.sh >/dev/null) || fail "web.sh failed: $(cat "$work/calls")"
grep -q '^cmake -S \. -B build ' "$work/calls" && fail "build/ was configured again: $(cat "$work/calls")"
grep -Eq '^cmake --build build -j [0-9]+ --target assets( |$)' "$work/calls" ||
  fail "the assets were not built in build/: $(cat "$work/calls")"

# Nothing configured yet: web.sh configures build/ itself, then builds the assets.
rm -rf "$work/tree/build" "$work/calls"
(cd "$work/tree" && ./scripts/web.sh >/dev/null) || fail "web.sh failed on a fresh tree"
grep -q '^cmake -S \. -B build -G Ninja ' "$work/calls" || fail "build/ not configured: $(cat "$work/calls")"
grep -Eq '^cmake --build build -j [0-9]+ --target assets( |$)' "$work/calls" || fail "no asset build"
rm -rf "$work"
echo "web_native_build_test: ok"
