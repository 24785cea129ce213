#!/usr/bin/env bash
# Builds and runs every test: once in the Release build (and its Debian package), then the
# web build in headless Chromium, then under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the tests where threads meet once more under ThreadSanitizer, then 40 s of fuzzing
# for each fuzz target.
# usage: scripts/test.sh [--quick] [--no-web]
#   --quick skips the sanitizer and fuzzing passes, --no-web the browser pass (on a
#   developer's machine; CI runs every pass).
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
web=1
for arg in "$@"; do
  case "$arg" in
    --quick) quick=1 ;;
    --no-web) web=0 ;;
    *)
      echo "usage: scripts/test.sh [--quick] [--no-web]" >&2
      exit 2
      ;;
  esac
done
jobs=$(nproc)
./scripts/build.sh release
ctest --test-dir build --output-on-failure -j "$jobs"
# The Debian package of that build, checked by lintian; in CI (root) also installed, played
# headless and purged.
try=()
if [ -n "${CI:-}" ] && [ "$(id -u)" -eq 0 ]; then try=(--try); fi
./scripts/deb.sh --from build "${try[@]}"
if [ "$web" = 1 ]; then
  ./scripts/web.sh --test
fi
if [ "$quick" = 0 ]; then
  ./scripts/build.sh asan
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
  # intercept_tls_get_addr=0: the leak scan's TLS interception crashes for some build paths.
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0:intercept_tls_get_addr=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  # LeakSanitizer's end-of-process scan can crash on Mesa's rasteriser threads
  # when they are torn down; software GL on one thread is enough for the tests.
  export LP_NUM_THREADS=0
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE no-sanitize

  ./scripts/build.sh tsan
  # A race fails its test at once; software GL on one thread, as above; GStreamer's and
  # GLib's own insides, which the sanitizer cannot see into, are left out (tests/tsan.supp).
  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp" \
    LP_NUM_THREADS=0 \
    ctest --test-dir build-tsan --output-on-failure -j "$jobs"

  ./scripts/build.sh fuzz
  # 40 s a target keeps the whole run inside 40 minutes on two cores with nine targets;
  # FUZZ_SECONDS asks for longer.
  ./scripts/fuzz.sh "${FUZZ_SECONDS:-40}"
fi
