#!/usr/bin/env bash
# Runs every fuzz target (or the ones named) for SECONDS each, one after the other, on a
# corpus under build-fuzz/corpus/ that starts from the kept seeds and grows from run to
# run. A crash or a failed check stops with status 1 and names the input it wrote under
# build-fuzz/findings/; keep it under tests/fuzz/crashes/<target>/ once it is mended.
# usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (build first: scripts/build.sh fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then targets=(png recolour jpeg webp plist particle settings script catalogue); fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p build-fuzz/findings
for t in "${targets[@]}"; do
  # The recolour tool reads PNG files too: it starts from the PNG target's inputs.
  kept="$t"
  [ "$t" = recolour ] && kept=png
  inputs=(tests/fuzz/seeds/"$kept")
  [ -d tests/fuzz/crashes/"$kept" ] && inputs+=(tests/fuzz/crashes/"$kept")
  [ "$kept" = png ] && inputs+=(tests/data/pngsuite/png)
  case "$t" in
    plist | particle | settings) dict=(-dict=tests/fuzz/plist.dict) ;;
    script) dict=(-dict=tests/fuzz/script.dict) ;;
    *) dict=() ;;
  esac
  mkdir -p build-fuzz/corpus/"$t"
  echo "fuzz: $t for ${seconds}s"
  if ! build-fuzz/bin/fuzz_"$t" build-fuzz/corpus/"$t" "${inputs[@]}" "${dict[@]}" \
      -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix=build-fuzz/findings/"$t"- > build-fuzz/fuzz-"$t".log 2>&1; then
    tail -n 60 build-fuzz/fuzz-"$t".log
    echo "fuzz: $t found a fault; the input is in build-fuzz/findings/" >&2
    exit 1
  fi
  grep -E "^stat::number_of_executed_units|^Done" build-fuzz/fuzz-"$t".log | tr '\n' ' '
  echo
done
