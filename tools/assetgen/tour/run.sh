#!/usr/bin/env bash
# Takes the review shots of every screen on the three frame shapes.
# usage: tools/assetgen/tour/run.sh BUILD_DIR OUT_DIR [ASSETS_DIR]
# (another pack, such as one drawn by an older assetgen, shows the same screens before)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1" out="$2"
assets=()
if [ $# -ge 3 ]; then assets=(--assets "$3"); fi
for frame in 1080x1920 1536x2048 1024x1024; do
  d="$out/$frame"
  rm -rf "$d" && mkdir -p "$d/scripts"
  python3 "$here/tour.py" "$frame" "$d/scripts"
  run() {  # name data-dir
    "$build/bin/orvanta" "${assets[@]}" --headless --frame "$frame" --script "$d/scripts/$1.txt" \
      --data-dir "$2" --storage-dir "$d/storage-$1" --screenshot-dir "$d" > "$d/$1.log" 2>&1 ||
      echo "tour: $frame $1 ended with $? (see $d/$1.log)"
  }
  run bride "$d/data-bride"
  run grooming "$d/data-grooming"
  # a whole wedding played by itself opens every house and leaves favorites behind
  "$build/bin/orvanta" "${assets[@]}" --headless --frame "$frame" --autoplay --data-dir "$d/data-auto" \
    --storage-dir "$d/storage-auto" > "$d/autoplay.log" 2>&1 || echo "tour: $frame autoplay failed"
  for name in dress groom makeup cake card ceremony gallery; do
    rm -rf "$d/data-$name" "$d/storage-$name"
    cp -r "$d/data-auto" "$d/data-$name"
    cp -r "$d/storage-auto" "$d/storage-$name"
    "$build/bin/orvanta" "${assets[@]}" --headless --frame "$frame" --script "$d/scripts/$name.txt" \
      --data-dir "$d/data-$name" --storage-dir "$d/storage-$name" --screenshot-dir "$d" \
      > "$d/$name.log" 2>&1 || echo "tour: $frame $name ended with $? (see $d/$name.log)"
  done
done
