#!/usr/bin/env bash
# Takes the review shots of every screen on the three frame shapes.
# usage: tools/assetgen/tour/run.sh BUILD_DIR OUT_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1" out="$2"
for frame in 1080x1920 1536x2048 1024x1024; do
  d="$out/$frame"
  rm -rf "$d" && mkdir -p "$d/scripts"
  python3 "$here/tour.py" "$frame" "$d/scripts"
  run() {  # name data-dir
    "$build/bin/orvanta" --headless --frame "$frame" --script "$d/scripts/$1.txt" \
      --data-dir "$2" --storage-dir "$d/storage-$1" --screenshot-dir "$d" > "$d/$1.log" 2>&1 ||
      echo "tour: $frame $1 ended with $? (see $d/$1.log)"
  }
  run bride "$d/data-bride"
  run grooming "$d/data-grooming"
  cp -r "$d/data-bride" "$d/data-groom"
  run groom "$d/data-groom"
done
