#!/usr/bin/env bash
# Takes the review shots of every screen on a list of frames, each frame in a folder of its
# own (the frames side by side, at once).
# usage: tools/assetgen/tour/run.sh [--frames WxH,WxH,...] BUILD_DIR OUT_DIR [ASSETS_DIR]
# The frames default to the five shapes every screen is reviewed on: the 9:16, 9:19.5 and
# 9:20 phones, the 3:4 tablet and a tablet of 0.7. Another pack (ASSETS_DIR, such as one
# drawn by an older assetgen) shows the same screens before.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
frames="1080x1920,1080x2340,1080x2400,1536x2048,1668x2388"
if [ "${1:-}" = --frames ]; then
  frames="$2"
  shift 2
fi
build="$1" out="$2"
assets=()
if [ $# -ge 3 ]; then assets=(--assets "$3"); fi

tour() {  # frame
  local frame="$1" d="$out/$1"
  rm -rf "$d" && mkdir -p "$d/scripts"
  python3 "$here/tour.py" "$frame" "$d/scripts"
  run() {  # name data-dir
    "$build/bin/orvanta" "${assets[@]}" --headless --frame "$frame" --script "$d/scripts/$1.txt" \
      --data-dir "$2" --storage-dir "$d/storage-$1" --screenshot-dir "$d" > "$d/$1.log" 2>&1 ||
      echo "tour: $frame $1 ended with $? (see $d/$1.log)"
  }
  run bride "$d/data-bride"
  run grooming "$d/data-grooming"
  run gallery_empty "$d/data-gallery_empty"
  # a whole wedding played by itself opens every house and leaves favorites behind
  "$build/bin/orvanta" "${assets[@]}" --headless --frame "$frame" --autoplay --data-dir "$d/data-auto" \
    --storage-dir "$d/storage-auto" > "$d/autoplay.log" 2>&1 || echo "tour: $frame autoplay failed"
  for name in dress groom makeup cake card ceremony gallery; do
    rm -rf "$d/data-$name" "$d/storage-$name"
    cp -r "$d/data-auto" "$d/data-$name"
    cp -r "$d/storage-auto" "$d/storage-$name"
    run "$name" "$d/data-$name"
  done
}

for frame in ${frames//,/ }; do
  case "$frame" in
    [0-9]*x[0-9]*) ;;
    *) echo "tour: '$frame' is not a frame (WxH)" >&2; exit 2 ;;
  esac
  tour "$frame" &
done
wait
