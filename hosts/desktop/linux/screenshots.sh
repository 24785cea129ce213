#!/usr/bin/env bash
# The metainfo's screenshots: the review tour's shots on a phone's frame that the metainfo
# names, copied into OUT_DIR for publishing at the address it gives.
# usage: hosts/desktop/linux/screenshots.sh BUILD_DIR OUT_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1" out="$2"
tour=$(mktemp -d)
trap 'rm -rf "$tour"' EXIT
"$here/../../../tools/assetgen/tour/run.sh" "$build" "$tour" >/dev/null
mkdir -p "$out"
names=$(sed -n 's|.*<image[^>]*>https://[^<]*/\([^/<]*\.png\)</image>.*|\1|p' \
  "$here/org.orvanta.orvanta.metainfo.xml")
for name in $names; do
  cp "$tour/1080x1920/$name" "$out/$name"
  echo "screenshots: $out/$name"
done
